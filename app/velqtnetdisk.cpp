/*
 * Builds the main window from layout documents, finds its controls by object name and turns their
 * signals into view switches, skin changes and edits of the two demo models. The constructor
 * depends on its order: load a document, look up its names, connect the signals, then create the
 * models. A top button goes through BtnClicked, which swaps menus and pages and starts the
 * indicator animation; each step of that comes back through valueChanged. The maximise and skin
 * boxes both cause a change and follow it, so their handlers must not set each other off again.
 */
#include "velqtnetdisk.h"

#include "demofilelists.h"

#include "controls/views/velqtableview.h"
#include "layout/ivelqcontrolbase.h"
#include "layout/velqlayoutloader.h"
#include "resources/velqresourcemanager.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSettings>
#include <QStandardItemModel>
#include <QVariantAnimation>

#include <initializer_list>

namespace {

constexpr int IndicatorDurationMs = 200;
// The indicator sits this far left of the active button.
constexpr int IndicatorLead = 10;

const char kThemeKey[] = "theme";
const char kDarkTheme[] = "dark";
const char kLightTheme[] = "light";

template <class T>
void findNamed(const QObject *root, T *&out, const char *name)
{
    // The search goes through all descendants and matches name and class together: a control of
    // the right name but another class gives null, just like a missing one.
    out = root->findChild<T *>(QString::fromLatin1(name));
}

void setShown(QWidget *widget, bool shown)
{
    if (widget)
        widget->setVisible(shown);
}

// Every relayout (a container's own resize included) puts a control back
// where its layout block says, so a moving indicator writes its new left
// edge (and width) into the block before it takes the new geometry.
void keepPlacement(QWidget *widget, const QRect &geometry)
{
    VelQtLib::IVelQControlBase *control = VelQtLib::asControl(widget);
    if (!control)
        return;
    // layoutData hands out a pointer, and the writes below go through it into the control's own
    // block.
    VelQtLib::VelQLayoutBlock *block = nullptr;
    control->layoutData(block);
    if (!block)
        return;
    switch (control->layoutMode()) {
    case VelQtLib::VelQLayoutAnchor:
        // x is written as a left edge only where hor is 0; with another value the block stays as
        // it is, width included.
        if (block->anchor.hor != 0)
            return;
        block->anchor.x = geometry.left();
        // Only wType 0 takes a width in pixels here; for other types w is left alone.
        if (block->anchor.wType == 0)
            block->anchor.w = geometry.width();
        break;
    case VelQtLib::VelQLayoutFixed:
        block->fixed.x = geometry.left();
        block->fixed.w = geometry.width();
        break;
    default:
        break;
    }
}

} // namespace

VelQtNetDisk::VelQtNetDisk(QWidget *parent)
    : VelQWindow(parent)
    , m_hoverAnimation(new QVariantAnimation(this))
{
    using VelQtLib::loadLayoutFile;
    // T is deduced from the member passed in, so the member's declared class also decides which
    // class findNamed accepts.
    const auto find = [this](auto *&out, const char *name) { findNamed(this, out, name); };

    loadLayoutFile(this, QStringLiteral("Mainframe.json"));
    find(m_leftMenu, "leftMenu");
    find(m_mainContainer, "mainContainer");
    find(m_hoverBtn, "hoverBtn");

    if (m_leftMenu) {
        // Both menus go into the same parent and stay loaded; switching views only shows one and
        // hides the other.
        loadLayoutFile(m_leftMenu, QStringLiteral("MyDiskMenu.json"));
        loadLayoutFile(m_leftMenu, QStringLiteral("TansferMenu.json"));
    }
    find(m_radRecent, "radRecent");
    if (m_radRecent)
        m_radRecent->setChecked(true);
    find(m_radDownload, "radDownload");
    if (m_radDownload)
        m_radDownload->setChecked(true);
    find(m_myDiskMenu, "MyDiskMenu");
    find(m_transferMenu, "TansferMenu");
    setShown(m_transferMenu, false);

    if (m_mainContainer) {
        loadLayoutFile(m_mainContainer, QStringLiteral("MyDisk.json"));
        loadLayoutFile(m_mainContainer, QStringLiteral("Transfer.json"));
    }
    find(m_myDiskMain, "MyDiskMain");
    find(m_transferMain, "TransferMain");
    setShown(m_myDiskMain, true);
    setShown(m_transferMain, false);

    find(m_myDiskData, "myDiskData");
    find(m_transferData, "tansferData");
    find(m_btnMyDisk, "btnMyDisk");
    find(m_btnTransfer, "btnTransfer");
    find(m_btnShare, "btnShare");
    find(m_btnApp, "btnApp");
    find(m_btnClose, "btnClose");
    find(m_btnMin, "btnMin");
    find(m_cbkMax, "cbkMax");
    find(m_cbkTheme, "cbkTheme");
    find(m_colTemp, "colTemp");
    // The rows have no data in column 3. The buttons there come from this widget, and their clicks
    // arrive in transferOperation with the button's name.
    if (m_transferData && m_colTemp)
        m_transferData->setColumnWidget(3, m_colTemp);

    connectSignals();

    // The models are children of the window, so it frees them. A missing grid is passed on as null
    // and the model is still created.
    m_myDiskModel = DemoFileLists::createMyDiskModel(this, m_myDiskData);
    m_transferModel = DemoFileLists::createTransferModel(this, m_transferData);
}

VelQtNetDisk::~VelQtNetDisk() = default;

void VelQtNetDisk::connectSignals()
{
    // One slot serves all six buttons and tells them apart by sender().
    for (QPushButton *button : {m_btnMyDisk, m_btnTransfer, m_btnShare, m_btnApp, m_btnClose, m_btnMin}) {
        if (button)
            connect(button, &QPushButton::clicked, this, &VelQtNetDisk::BtnClicked);
    }
    if (m_cbkMax)
        connect(m_cbkMax, &QCheckBox::toggled, this, &VelQtNetDisk::CbkToggled);
    if (m_cbkTheme)
        connect(m_cbkTheme, &QCheckBox::toggled, this, &VelQtNetDisk::themeToggled);
    m_hoverAnimation->setDuration(IndicatorDurationMs);
    if (m_myDiskData)
        connect(m_myDiskData, &VelQtLib::VelQTableView::headerCheckedChanged, this, &VelQtNetDisk::headerChecked);
    if (m_transferData)
        connect(m_transferData, &VelQtLib::VelQTableView::templateControlClicked, this,
                &VelQtNetDisk::transferOperation);
    connect(m_hoverAnimation, &QVariantAnimation::valueChanged, this, &VelQtNetDisk::valueChanged);
}

void VelQtNetDisk::BtnClicked()
{
    // sender() is null when the slot is called directly instead of by a signal; such a call does
    // nothing.
    const QObject *source = sender();
    if (!source)
        return;
    if (source == m_btnMyDisk) {
        showMyDiskView(true);
        slideIndicatorTo(m_btnMyDisk);
    } else if (source == m_btnMin) {
        // Keeps a maximised window maximised for when it comes back.
        setWindowState(windowState() | Qt::WindowMinimized);
    } else if (source == m_btnClose) {
        close();
    } else if (source == m_btnTransfer) {
        showTransferView(true);
        slideIndicatorTo(m_btnTransfer);
    } else if (source == m_btnShare || source == m_btnApp) {
        // Share and Apps have no page of their own yet: only the menu changes.
        showTransferView(false);
        // The cast down from QObject holds because source was just found equal to one of two
        // QPushButton members.
        slideIndicatorTo(static_cast<const QWidget *>(source));
    }
}

void VelQtNetDisk::showMyDiskView(bool showPages)
{
    setShown(m_myDiskMenu, true);
    setShown(m_transferMenu, false);
    if (showPages) {
        setShown(m_myDiskMain, true);
        setShown(m_transferMain, false);
    }
}

// With showPages false only the menus change and the page in view stays. Pressing Share from My
// Disk thus puts the transfer menu beside the My Disk page.
void VelQtNetDisk::showTransferView(bool showPages)
{
    setShown(m_myDiskMenu, false);
    setShown(m_transferMenu, true);
    if (showPages) {
        setShown(m_myDiskMain, false);
        setShown(m_transferMain, true);
    }
}

void VelQtNetDisk::slideIndicatorTo(const QWidget *button)
{
    if (!m_hoverBtn || !button)
        return;
    // A running animation ignores start(); begin again from where it is.
    m_hoverAnimation->stop();
    m_hoverAnimation->setStartValue(m_hoverBtn->geometry().left());
    // Both positions are relative to each widget's parent, so they match only if button and
    // indicator share an origin. A button at 120 gives an end value of 110.
    m_hoverAnimation->setEndValue(button->geometry().left() - IndicatorLead);
    m_hoverAnimation->start();
}

void VelQtNetDisk::valueChanged(const QVariant &value)
{
    if (!m_hoverBtn)
        return;
    // The right edge stays: the indicator's look lives in its left part.
    QRect geometry = m_hoverBtn->geometry();
    // setLeft moves one edge and so changes the width: left 50 and width 100 end at 149, and a new
    // left of 110 leaves a width of 40.
    geometry.setLeft(value.toInt());
    // First the block: a container relays itself out from it on resize.
    keepPlacement(m_hoverBtn, geometry);
    m_hoverBtn->setGeometry(geometry);
}

void VelQtNetDisk::CbkToggled(bool checked)
{
    Q_UNUSED(checked);
    if (!m_cbkMax || sender() != m_cbkMax)
        return;
    // Reads the box, not the argument, so a partly checked box counts as not maximised.
    const bool maximise = m_cbkMax->checkState() == Qt::Checked;
    // Icon only: the name says what a press does now, as the icon shows.
    m_cbkMax->setAccessibleName(maximise ? tr("Restore") : tr("Maximise"));
    setWindowState(maximise ? Qt::WindowMaximized : Qt::WindowNoState);
}

bool VelQtNetDisk::setDarkMode(bool dark)
{
    VelQtLib::VelQResourceManager *resources = VelQtLib::VelQResourceManager::instance();
    QByteArray document;
    if (!resources->documentBytes(QLatin1String(dark ? "style-dark.json" : "style.json"), document)
        || !resources->loadStylesFromBytes(document))
        return false;
    // Reached only after the document was found and loaded, so the flag keeps naming the skin in
    // force after a failure.
    m_darkMode = dark;
    if (m_cbkTheme) {
        // Without the blocker the box would emit toggled, and themeToggled would load the skin a
        // second time and save it, even for a skin given by --theme for one run.
        const QSignalBlocker blocker(m_cbkTheme);
        m_cbkTheme->setChecked(dark);
    }
    return true;
}

bool VelQtNetDisk::savedDarkMode()
{
    // The default QSettings uses the organisation and application names, which main sets first. A
    // missing key reads as an empty string and so means light.
    return QSettings().value(QLatin1String(kThemeKey)).toString() == QLatin1String(kDarkTheme);
}

void VelQtNetDisk::themeToggled(bool dark)
{
    if (!setDarkMode(dark)) {
        // The box shows the skin in force.
        const QSignalBlocker blocker(m_cbkTheme);
        m_cbkTheme->setChecked(m_darkMode);
        return;
    }
    // Saved only once the skin is in force; a failed switch keeps the earlier choice.
    QSettings().setValue(QLatin1String(kThemeKey), QLatin1String(dark ? kDarkTheme : kLightTheme));
}

void VelQtNetDisk::headerChecked(bool checked)
{
    // The signal is connected before the models exist, so an early emission ends here.
    if (!m_myDiskModel)
        return;
    for (int row = 0; row < m_myDiskModel->rowCount(); ++row)
        m_myDiskModel->setData(m_myDiskModel->index(row, 0), checked, Qt::CheckStateRole);
}

void VelQtNetDisk::transferOperation(const QModelIndex &index, const QString &name)
{
    // A row number means nothing in another model; an invalid index has no model and is dropped
    // here too.
    if (!m_transferModel || index.model() != m_transferModel)
        return;
    if (name == QLatin1String("opPause")) {
        DemoFileLists::togglePaused(m_transferModel, index.row());
    } else if (name == QLatin1String("opOpen")) {
        // The demo's downloads land in My Disk.
        showMyDiskView(true);
        slideIndicatorTo(m_btnMyDisk);
    } else if (name == QLatin1String("opDelete")) {
        // Later rows move up by one, so row numbers kept from before no longer fit.
        m_transferModel->removeRow(index.row());
    }
}

void VelQtNetDisk::resizeEvent(QResizeEvent *event)
{
    VelQWindow::resizeEvent(event);
    // The box follows the window however it was maximised; its toggle feeds
    // back through CbkToggled, which then finds nothing to change.
    if (isMaximized()) {
        if (m_cbkMax)
            m_cbkMax->setChecked(true);
    } else if (!isMinimized()) {
        // Skipped while minimised, so minimising does not reset the box.
        if (m_cbkMax)
            m_cbkMax->setChecked(false);
        setWindowState(Qt::WindowNoState);
    }
}
