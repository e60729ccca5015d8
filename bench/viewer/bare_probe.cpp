// The floor for any Qt program: a bare window showing one label, up to its
// first painted frame.

#include "first_frame.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Velaria 2000")));
    window.resize(421, 324);
    window.installEventFilter(new FirstFrameReporter(&window));
    window.show();
    return app.exec();
}
