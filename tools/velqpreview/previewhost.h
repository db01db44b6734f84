#ifndef VELQPREVIEW_PREVIEWHOST_H
#define VELQPREVIEW_PREVIEWHOST_H

#include <QHash>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include "resources/velqdocument.h"

namespace VelQtPreview {

struct DocumentSnapshot;

// What the document said about one built control.
struct NodeInfo
{
    QString type;         // the "type" as written, alias or not
    QStringList styles;   // the "style" entries as "name [slot code]"
    QString file;         // where the node is written
    int line = 0;
};

// The top-level window that shows one layout document, as the demo shows its
// documents: a frameless VelQWindow when the document has window keys, a
// plain host otherwise. Reloads rebuild the tree inside the same window, so
// its position and size stay; only a change between the two kinds replaces
// the window (at the same geometry).
class PreviewHost : public QObject
{
    Q_OBJECT
public:
    PreviewHost(const QString &document, const QSize &initialSize, QObject *parent = nullptr);
    ~PreviewHost() override;

    QString document() const { return m_document; }
    QWidget *window() const { return m_window; }
    bool hasTree() const { return m_hasTree; }

    // A window to show, even before any tree was built (for the banner).
    void ensureWindow();

    // Replaces the tree with one built from the parsed document (the library
    // reads it again through its own loader).
    void rebuild(const DocumentSnapshot &snapshot);

    // The banner over the window; an empty list hides it.
    void setBanner(const QStringList &lines);
    QStringList bannerLines() const { return m_bannerLines; }
    QLabel *banner() const { return m_banner; }

    // The document's node of a control of this window's tree, or null.
    const NodeInfo *nodeInfo(const QObject *control) const;

    // The built controls as "type#name[children...]", in tree order.
    QString treeSummary() const;

    // Shows every control of the tree named `name`, and the controls above
    // it that hide it; false when the tree has none of that name.
    bool showControls(const QString &name);

    // Widgets of the previewer itself inside a document window (banner,
    // inspector outline) carry this property; rebuilds leave them alone.
    static const char *chromeProperty();
    static bool isChrome(const QObject *object);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeWindow(bool frameless);
    void removeTree();
    void placeBanner();

    QString m_document;
    QSize m_initialSize;
    QPointer<QWidget> m_window;
    QPointer<QLabel> m_banner;
    QStringList m_bannerLines;
    QHash<const QObject *, NodeInfo> m_nodes;
    bool m_hasTree = false;
};

// True when the document sets any key that only a VelQWindow reads.
bool hasWindowKeys(const VelQtLib::VelQNode &document);

} // namespace VelQtPreview

#endif
