// The floor for any Qt Widgets program, run as an ordinary program: a bare
// window showing one label, the size of the viewer's.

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
    window.show();
    return app.exec();
}
