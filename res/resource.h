// Resource ids of Tarvik, shared by the C++ code and res/tarvik.rc.
// Plain #defines only: the resource compiler and our own script reader include this too.
// Some control ids are the same number in different dialogs (noted below): a control id
// only has to be unique within its own dialog.

// Dialog templates and the About box's system-menu string
#define IDD_ABOUTBOX                    100
#define IDS_ABOUTBOX                    101
#define IDD_MAIN_DIALOG                 102
#define IDD_CASE_PAGE                   106
#define IDD_ASCII_TABLE                 134
#define IDD_SEPARATOR                   135
#define IDD_CHARCODE_PAGE               136
#define IDD_RADIX_PAGE                  137
#define IDD_CODING_PAGE                 138

// Icons (128 is the application icon, 129..131 and 133 the images of tabs 0..3) and
// the menu
#define IDR_MAINFRAME                   128
#define IDI_TAB_CHARCODE                129
#define IDI_TAB_CASE                    130
#define IDI_TAB_RADIX                   131
#define IDR_MAIN_MENU                   132
#define IDI_TAB_CODING                  133

// System-menu command of the About item (its low four bits stay clear)
#define IDM_ABOUTBOX                    0x0010

// Main dialog
#define IDC_TAB                         1000
#define IDC_SET_SEPARATOR               1001
#define IDC_EXIT                        1003
#define IDC_LINK                        1014

// Character-code and case pages
#define IDC_RADIO_BINARY                1004
#define IDC_RADIO_OCTAL                 1005
#define IDC_RADIO_DECIMAL               1006
// the case page's third button shares its number with the decimal button
#define IDC_RADIO_SWAP                  1006
#define IDC_RADIO_HEX                   1007
// Clear is 1008 on all three pages
#define IDC_CLEAR                       1008
#define IDC_INPUT                       1009
#define IDC_OUTPUT                      1010
#define IDC_COPY                        1011
#define IDC_ASCII_TABLE                 1012
#define IDC_RADIO_LOWER                 1015
#define IDC_RADIO_UPPER                 1016

// Number-base page
#define IDC_NUMBER                      1017
#define IDC_BINARY                      1018
#define IDC_OCTAL                       1019
#define IDC_HEX                         1020
#define IDC_CUSTOM                      1021
#define IDC_RADIX                       1022
#define IDC_COPY_BINARY                 1023
#define IDC_COPY_OCTAL                  1024
#define IDC_COPY_HEX                    1025
#define IDC_COPY_CUSTOM                 1026

// Coding page (its boxes, radio buttons, Clear and Copy have the character-code page's
// numbers: 1009 holds the text, 1010 its codes)
#define IDC_ENCODING                    1027
#define IDC_CODE_STYLE                  1028
#define IDC_PER_BYTE                    1029
#define IDC_STATUS                      1030

// ASCII table dialog (the same numbers as the pages' output box and Copy button)
#define IDC_CODE                        1010
#define IDC_TABLE_LIST                  1011

// Separator dialog (the same number as the character-code page's table button)
#define IDC_SEPARATOR                   1012

// Menu commands
#define ID_FILE_OPEN                    32771
#define ID_FILE_SAVE                    32772
#define ID_FILE_NEW                     32773
#define ID_EDIT_UNDO                    32774
#define ID_EDIT_CUT                     32775
#define ID_EDIT_COPY                    32776
#define ID_EDIT_PASTE                   32777
#define ID_HELP_UPDATE                  32779
#define ID_HELP_ABOUT                   32780
#define ID_FILE_EXIT                    32781
// Not on the menu: the main window opens the file it was started with once it shows
#define ID_FILE_OPEN_GIVEN              32790

// What the command line prints: how to use the program, its version, and the
// complaints about an argument it refuses ("%1" stands for the argument)
#define IDS_COMMAND_LINE_HELP           240
#define IDS_COMMAND_LINE_VERSION        241
#define IDS_COMMAND_LINE_UNKNOWN_OPTION 242
#define IDS_COMMAND_LINE_EXTRA_FILE     243

// File errors: the message around a reason, and the reasons
#define IDS_FILE_ERROR                  200
#define IDS_FILE_ERROR_NO_NAME          201
#define IDS_FILE_NOT_FOUND              202
#define IDS_FOLDER_NOT_FOUND            203
#define IDS_BAD_PATH                    204
#define IDS_NAME_TOO_LONG               205
#define IDS_ACCESS_DENIED               206
#define IDS_READ_ONLY_DISK              207
#define IDS_FILE_IN_USE                 208
#define IDS_IS_DIRECTORY                209
#define IDS_NOT_REGULAR_FILE            210
#define IDS_DISK_FULL                   211
#define IDS_END_OF_FILE                 212
#define IDS_FILE_NOT_OPEN               213
#define IDS_INCOMPLETE_WRITE            214
#define IDS_UNKNOWN_FILE_ERROR          215

// Progress of a long Open
#define IDD_PROGRESS                    216
#define IDS_OPEN_PROGRESS               217
#define IDS_PROGRESS_PERCENT            218
#define IDS_FILE_TOO_LARGE              220
// What a save written into the file itself says after the reason, when it failed
#define IDS_SAVE_NO_COPY                221
#define IDS_SAVE_COPY_KEPT              222
// Text files in the encodings users have: the file dialogs' list of encodings, and
// what Open and Save say of a file or a character the encoding cannot take
#define IDS_FILE_ENCODING_LABEL         320
#define IDS_ENCODING_AUTOMATIC          321
#define IDS_ENCODING_AUTOMATIC_AS       322
#define IDS_ENCODING_WITH_MARK          323
#define IDS_OPEN_NOT_IN_ENCODING        324
#define IDS_SAVE_CANNOT_HOLD            325
#define IDS_SAVE_NOT_A_CHARACTER        326
#define IDC_PROGRESS_TEXT               1216
#define IDC_PROGRESS_PERCENT            1217

// The program's name: the framework's default message-box caption
#define IDS_APP_TITLE                   0xE000

// The framework's own texts: the edit boxes' context menu, the file dialogs' titles,
// the message boxes' buttons (on Windows the system's)
#define IDS_EDIT_MENU_UNDO              110
#define IDS_EDIT_MENU_CUT               111
#define IDS_EDIT_MENU_COPY              112
#define IDS_EDIT_MENU_PASTE             113
#define IDS_EDIT_MENU_DELETE            114
#define IDS_EDIT_MENU_SELECT_ALL        115
#define IDS_FILE_DIALOG_OPEN            116
#define IDS_FILE_DIALOG_SAVE_AS         117
#define IDS_MSGBOX_OK                   118
#define IDS_MSGBOX_CANCEL               119
#define IDS_MSGBOX_YES                  134
#define IDS_MSGBOX_NO                   135
#define IDS_MSGBOX_ABORT                136
#define IDS_MSGBOX_RETRY                137
#define IDS_MSGBOX_IGNORE               138
// The file dialog of the Linux build: the filter of every file, and what the list
// calls its entries (as a Chinese Windows does)
#define IDS_FILE_DIALOG_ALL_FILES       139
#define IDS_FILE_TYPE_FOLDER            140
#define IDS_FILE_TYPE_TEXT              141
#define IDS_FILE_TYPE_OF_EXTENSION      142
#define IDS_FILE_TYPE_FILE              143

// The program's texts: tab labels, the link, the file filter, the refusals of the
// number-base page and the ASCII table, the table's caption and column headings
#define IDS_TAB_CHARCODE                120
#define IDS_TAB_CASE                    121
#define IDS_TAB_RADIX                   122
#define IDS_LINK_TEXT                   123
#define IDS_TEXT_FILE_FILTER            124
#define IDS_NOT_A_NUMBER                125
#define IDS_NOT_A_RADIX                 126
#define IDS_NOT_A_CODE                  127
#define IDS_TABLE_CAPTION_SUFFIX        128
#define IDS_COLUMN_CHAR                 129
#define IDS_COLUMN_BINARY               130
#define IDS_COLUMN_OCTAL                131
#define IDS_COLUMN_DECIMAL              132
#define IDS_COLUMN_HEX                  133

// The coding page: its tab, the encodings and styles of its choices in their order, and
// what its status line says ("%1" and so on stand for the numbers and names it gives)
#define IDS_TAB_CODING                  150
#define IDS_ENCODING_GBK                151
#define IDS_ENCODING_GB18030            152
#define IDS_ENCODING_BIG5               153
#define IDS_ENCODING_UTF8               154
#define IDS_ENCODING_UTF16LE            155
#define IDS_ENCODING_UTF16BE            156
#define IDS_ENCODING_UNICODE            157
#define IDS_STYLE_PLAIN                 160
#define IDS_STYLE_C                     161
#define IDS_STYLE_ESCAPE                162
#define IDS_STYLE_URL                   163
#define IDS_STYLE_UPLUS                 164
#define IDS_STYLE_JAVA                  165
#define IDS_STYLE_HTML                  166
#define IDS_STATUS_NOT_A_CHAR           170
#define IDS_STATUS_ABOVE_A_BYTE         171
#define IDS_STATUS_ODD_DIGITS           172
#define IDS_STATUS_INCOMPLETE           173
#define IDS_STATUS_BAD_CODES            174
#define IDS_STATUS_CANNOT_HOLD          175
#define IDS_STATUS_BROKEN_CHAR          176
#define IDS_STATUS_CHARS_LEFT_OUT       177

// The refusal of a conversion whose result is too long, and out-of-memory in a command
#define IDS_RESULT_TOO_LONG             260
#define IDS_OUT_OF_MEMORY               261

// Screen readers' texts (280-299)
#define IDS_LINK_ACTION                 280

// The multi-line text boxes' refusals of an edit they cannot take
#define IDS_TEXT_BOX_LIMIT              300
#define IDS_TEXT_BOX_TOO_LARGE          301

// Controls that are never addressed by id
#ifndef IDC_STATIC
#define IDC_STATIC                      (-1)
#endif
