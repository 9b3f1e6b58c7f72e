// penwright [OPTIONS] [FILE]: the program's main function.
#include "except.h"
#include "velmoapp.h"

// Hands over the command line before the application is built and run; an escaping exception
// becomes a message box and exit code 1.
int main(int argc, char** argv)
{
    PwSetCommandLine(argc, argv);
    try {
        TVelmoApp app;
        return app.Run();
    } catch (const xmsg& x) {
        ::MessageBox(nullptr, x.why().c_str(), "Penwright", MB_OK);
    } catch (...) {
        ::MessageBox(nullptr, "Unidentified error", "Penwright", MB_OK);
    }
    return 1;
}
