// Built by consumer.sh with nothing but `pkg-config --cflags --libs
// velqtlib`: the installed headers include one another, the library links,
// and a document builds its control.

#include <VelQtLib/layout/ivelqcontrolbase.h>
#include <VelQtLib/layout/velqlayoutloader.h>
#include <VelQtLib/resources/velqjson.h>
#include <VelQtLib/velqtlib.h>

#include <QApplication>
#include <QPushButton>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    VelQtLib::initializeLibrary();

    const char document[] = R"({"elements": [{"type": "button", "name": "ok", "x": 4, "y": 6, "w": 80, "h": 30,
                                              "attr": {"text": "OK"}}]})";
    VelQtLib::VelQDocument root;
    if (!VelQtLib::VelQJson::parseDocument(document, std::strlen(document), root))
        return 1;
    QWidget parent;
    parent.resize(200, 100);
    QWidget *built = VelQtLib::buildElements(*root.root(), &parent);
    auto *button = qobject_cast<QPushButton *>(built);
    VelQtLib::IVelQControlBase *control = dynamic_cast<VelQtLib::IVelQControlBase *>(built);
    if (!button || !control)
        return 2;
    std::printf("%s %s %s %d,%d %dx%d\n", qPrintable(control->typeName()), qPrintable(button->objectName()),
                qPrintable(button->text()), button->x(), button->y(), button->width(), button->height());
    return 0;
}
