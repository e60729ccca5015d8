#include "application.h"
#include "archive_file.h"
#include "main_form.h"
#include "qt_translations.h"

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    Application app(argc, argv);
    // The title of message boxes and of the taskbar entry.
    QCoreApplication::setApplicationName(u"Editor velaria"_s);
    installFontSubstitutions();
    installItalianQtTranslations(app);
    RegisterArchiveClasses();

    TMainForm form;
    form.show();
    return app.exec();
}
