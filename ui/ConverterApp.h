// CConverterApp: the application. Its InitInstance runs the main window modally and
// returns false, so the program ends when the window closes.
#pragma once

#include "framework/WinApp.h"

class CConverterApp : public CWinApp {
 public:
  CConverterApp();
  bool InitInstance() override;

 protected:
  const MessageMapBase* GetMessageMap() const override;
};

extern CConverterApp theApp;
