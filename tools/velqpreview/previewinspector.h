#ifndef VELQPREVIEW_PREVIEWINSPECTOR_H
#define VELQPREVIEW_PREVIEWINSPECTOR_H

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QVector>

class QPoint;
#include <QWidget>

namespace VelQtPreview {

class PreviewHost;
struct NodeInfo;

// With Ctrl+Shift held, outlines the control under the pointer and shows a
// tool tip with its "name", type name, layout mode, geometry and the style
// names its node lists. Watches the whole application's input.
class PreviewInspector : public QObject
{
    Q_OBJECT
public:
    explicit PreviewInspector(QObject *parent = nullptr);
    ~PreviewInspector() override;

    void addHost(PreviewHost *host);

    // The control being inspected, or null when the inspector is idle.
    QWidget *target() const { return m_target; }
    QString text() const { return m_text; }

    // The inspector's text for a control, with its node when known.
    static QString describe(QWidget *control, const NodeInfo *node);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void inspectAt(const QPoint &globalPos);
    void stop();
    PreviewHost *hostOf(QWidget *widget, QWidget *&control) const;
    QWidget *outlineFor(QWidget *window);

    QVector<QPointer<PreviewHost>> m_hosts;
    Qt::KeyboardModifiers m_modifiers;
    QPointer<QWidget> m_target;
    QPointer<QWidget> m_outline;
    QString m_text;
};

} // namespace VelQtPreview

#endif
