/*
 * Starts the program: it sets up the toolkit and its resources, gives the application object its
 * arguments, and runs the event loop only after the object initialises.
 */
#include <vector>

#include "app/VexaZedoApp.h"
#include "platform/base/SystemPath.h"
#include "platform/ui/ResourceBitmaps.h"
#include "platform/ui/UiApplication.h"
#include "resources/ProgramResources.h"

int main(int argc, char** argv) {
  CUiApplication ui(argc, argv);
  RegisterProgramResources(nullptr);
  UseResourceBitmaps();
  std::vector<CString> arguments;
  // The loop starts at 1, so argv[0] never reaches the application object.
  for (int i = 1; i < argc; ++i) arguments.push_back(FromSystemPath(argv[i]));
  CVexaZedoApp app;
  app.SetCommandLine(std::move(arguments));
  // A failed start still calls ExitInstance, then returns 1 without running the loop.
  if (!app.InitInstance()) {
    app.ExitInstance();
    return 1;
  }
  const int code = ui.Run();
  app.ExitInstance();
  return code;
}
