// The program's entry point on Linux.
#include "framework/WinApp.h"

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
