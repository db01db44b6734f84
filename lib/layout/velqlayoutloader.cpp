#include "layout/velqlayoutloader.h"

#include "layout/ivelqcontrolbase.h"
#include "layout/velqcontrolregistry.h"
#include "resources/velqjson.h"
#include "resources/velqresourcemanager.h"
#include "window/velqwindow.h"

#include <QByteArray>
#include <QWidget>

#include <algorithm>
#include <string>
#include <utility>

namespace VelQtLib {

namespace {

// Fixed sizes outside what Qt accepts would only be clamped with a warning.
int boundedSize(int size)
{
    return std::clamp(size, 0, QWIDGETSIZE_MAX);
}

VelQBuildObserver &buildObserver()
{
    static VelQBuildObserver observer;
    return observer;
}

void applyWindowKeys(const Json::Value &document, VelQWindow *window)
{
    int number = 0;
    bool flag = false;
    if (VelQJson::readInt(document, "w", number))
        window->setFixedWidth(boundedSize(number));
    if (VelQJson::readInt(document, "h", number))
        window->setFixedHeight(boundedSize(number));
    if (VelQJson::readBool(document, "trans", flag) && flag) {
        window->setWindowFlag(Qt::FramelessWindowHint, true);
        window->setAttribute(Qt::WA_TranslucentBackground, true);
    }
    window->setWindowFlag(Qt::FramelessWindowHint, true);
    if (VelQJson::readBool(document, "drag", flag))
        window->setDraggable(flag);
    if (VelQJson::readBool(document, "resize", flag))
        window->setResizable(flag);
    if (VelQJson::readInt(document, "minH", number))
        window->setMinHeight(number);
    if (VelQJson::readInt(document, "minW", number))
        window->setMinWidth(number);
    if (VelQJson::readBool(document, "onlyDragCaption", flag))
        window->setOnlyDragCaption(flag);
}

} // namespace

QWidget *loadLayoutFile(QWidget *parent, const QString &name)
{
    QByteArray bytes;
    if (!VelQResourceManager::instance()->documentBytes(name, bytes) || bytes.isEmpty())
        return nullptr;
    Json::Value document;
    if (!VelQJson::parseDocument(bytes.constData(), static_cast<std::size_t>(bytes.size()), document))
        return nullptr;
    if (VelQWindow *window = qobject_cast<VelQWindow *>(parent))
        applyWindowKeys(document, window);
    return buildElements(document, parent);
}

QWidget *buildElements(const Json::Value &document, QWidget *parent)
{
    if (!parent)
        return nullptr;
    const Json::Value *elements = VelQJson::arrayMember(document, "elements");
    if (!elements || elements->empty())
        return nullptr;

    QWidget *last = nullptr;
    const Json::ArrayIndex count = elements->size();
    for (Json::ArrayIndex i = 0; i < count; ++i) {
        const Json::Value *item = VelQJson::element(*elements, i);
        last = item ? buildNode(*item, parent) : nullptr;
        IVelQControlBase *control = asControl(last);
        if (!control) {
            last = nullptr;
            continue;
        }
        if (VelQControlBase *base = control->controlBase())
            base->relayout();
    }
    return last;
}

QWidget *buildNode(const Json::Value &node, QWidget *parent)
{
    std::string type;
    if (!VelQJson::readString(node, "type", type))
        return nullptr;
    // Scroll bars belong to the scroll areas that create them.
    if (type == "qtscrollbar")
        return nullptr;
    QWidget *widget = createControl(type.c_str(), node, parent);
    if (!widget)
        return nullptr;
    if (const VelQBuildObserver &observer = buildObserver())
        observer(widget, node);

    if (const Json::Value *children = VelQJson::arrayMember(node, "child")) {
        const Json::ArrayIndex count = children->size();
        for (Json::ArrayIndex i = 0; i < count; ++i) {
            if (const Json::Value *child = VelQJson::element(*children, i))
                buildNode(*child, widget);
        }
    }
    if (IVelQControlBase *control = asControl(widget))
        control->finishLoad();
    return widget;
}

void setBuildObserver(VelQBuildObserver observer)
{
    buildObserver() = std::move(observer);
}

} // namespace VelQtLib
