// The viewer's own start, up to its first painted frame. argv[1] is the
// program folder to run in (its archive, music and settings file).

#include "first_frame.h"
#include "viewer_main.h"
#include "viewer_window.h"

#include <QString>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    ViewerRunOptions run;
    run.options.programFile = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/velaria");
    run.created = [](ViewerWindow& form) { form.installEventFilter(new FirstFrameReporter(&form)); };
    // The viewer takes no argument: it is given its own name alone.
    return runViewer(1, argv, run);
}
