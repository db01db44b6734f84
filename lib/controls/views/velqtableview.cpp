#include "controls/views/velqtableview.h"

#include "controls/basic/velqcheckbox.h"
#include "controls/input/velqscrollbar.h"
#include "layout/ivelqcontrolbase.h"
#include "layout/velqcontrolregistry.h"
#include "resources/velqjson.h"
#include "resources/velqresourcemanager.h"
#include "skin/velqstyleslots.h"
#include "velqtcompat.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRawFont>
#include <QStandardItemModel>

#include <algorithm>
#include <cmath>
#include <string>

namespace VelQtLib {

namespace {

QString utf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

QRect globalRect(const QWidget *widget, const QRect &rect)
{
    return QRect(widget->mapToGlobal(rect.topLeft()), rect.size());
}

} // namespace

// ---------------------------------------------------------------------------
// VelQTableViewImpl
// ---------------------------------------------------------------------------

VelQTableViewImpl::VelQTableViewImpl(QWidget *owner)
    : VelQControlBaseImpl(owner)
{
    for (VelQSkinStyle &skin : itemSkins)
        skin.enabled = false;

    // Fonts added or removed may change how every text measures.
    connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this, [this] {
        for (CellFont &cached : m_cellFonts)
            cached.made = false;
        forgetCellTexts();
    });

    // A hidden check box lends its glyphs to the check column and the header.
    checkRenderer = new VelQCheckBox(owner);
    checkRenderer->setVisible(false);
    checkRenderer->setShowText(false);
    VelQSkinStyle off;
    off.enabled = false;
    for (int state = StateNormal; state <= StateDisabled; ++state) {
        checkRenderer->setUncheckedSkin(state, off);
        checkRenderer->setCheckedSkin(state, off);
    }
}

VelQTableViewImpl::~VelQTableViewImpl() = default;

namespace {

// The text style members that make its font.
bool sameFont(const VelQTextStyle &a, const VelQTextStyle &b)
{
    return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline
        && a.family == b.family;
}

// Cell texts kept per grid, at most this many at a time.
constexpr int MaxCellTexts = 2048;

// Widths QFixed holds without overflow; beyond them only QFontMetrics
// itself compares as it does.
constexpr int MaxMeasuredWidth = 1 << 24;

} // namespace

const QFont &VelQTableViewImpl::cellFont(int slot, const VelQTextStyle &style)
{
    CellFont &cached = m_cellFonts[slot];
    // A font follows the application's font as well as the style.
    const QFont base;
    if (!cached.made || !sameFont(cached.style, style) || !(cached.base == base)) {
        cached.made = true;
        cached.style = style;
        cached.base = base;
        cached.font = fontFromTextStyle(style);
        cached.alikeKnown = false;
        forgetCellTexts();
    }
    return cached.font;
}

bool VelQTableViewImpl::measuresAlike(const QPainter *painter, int slot, const QString &text)
{
    CellFont &cached = m_cellFonts[slot];
    const QFont &painterFont = painter->font();
    const QPaintDevice *device = painter->device();
    const int dpi = device ? device->logicalDpiY() : 0;
    if (!cached.alikeKnown || cached.painterDpi != dpi || !(cached.painterFont == painterFont)) {
        cached.alikeKnown = true;
        cached.painterFont = painterFont;
        cached.painterDpi = dpi;
        // The painter's font may name its families where the style's font
        // leaves them to the default; what shapes is the first font engine
        // and the spacing the font adds.
        const QFont &font = cached.font;
        cached.painterRawFont = QRawFont::fromFont(painterFont);
        cached.alike = device && cached.painterRawFont.isValid()
            && cached.painterRawFont == QRawFont::fromFont(font) && painterFont.kerning() == font.kerning()
            && painterFont.capitalization() == font.capitalization()
            && painterFont.letterSpacingType() == font.letterSpacingType()
            && painterFont.letterSpacing() == font.letterSpacing() && painterFont.wordSpacing() == font.wordSpacing();
    }
    if (!cached.alike)
        return false;
    // Characters of other scripts, or that the first engine lacks, are
    // shaped by engines the two fonts may choose differently.
    for (const QChar c : text) {
        if (c.isSurrogate() || c.script() > QChar::Script_Latin || !cached.painterRawFont.supportsCharacter(c))
            return false;
    }
    return true;
}

void VelQTableViewImpl::forgetCellTexts()
{
    m_cellTexts.clear();
}

void VelQTableViewImpl::drawCellText(QPainter *painter, const QString &text, int state, const QRect &rect)
{
    drawKeptText(painter, text, state, itemFonts[state], rect);
}

void VelQTableViewImpl::drawHeaderText(QPainter *painter, const QString &text, const QRect &rect)
{
    drawKeptText(painter, text, HeaderSlot, headerFonts[0], rect);
}

void VelQTableViewImpl::drawKeptText(QPainter *painter, const QString &text, int slot, const VelQTextStyle &style,
                                     const QRect &rect)
{
    if (!style.isHor) {
        drawStyledText(painter, text, style, rect);
        return;
    }
    const QFont &font = cellFont(slot, style);
    const int x = rect.left();
    const int y = rect.top();
    const int w = rect.width();
    const int h = rect.height();
    const bool eliding = style.elideMode != Qt::ElideNone;
    const int width = elideWidth(w);
    const ElideKey key{text, width, slot};
    auto found = m_cellTexts.find(key);
    if (found == m_cellTexts.end()) {
        if (m_cellTexts.size() >= MaxCellTexts)
            m_cellTexts.clear();
        CellText made;
        if (!eliding) {
            made.shown = text;
        } else {
            // A text that fits is shown whole. Its layout measures it, so it
            // is shaped once rather than once to measure and once to draw.
            setUpTextPainter(painter, style, font);
            qreal advance = 0;
            if (width >= 0 && width <= MaxMeasuredWidth && measuresAlike(painter, slot, text)
                && made.layout.prepare(painter, text, style, x, y, w, h) && made.layout.wholeLineAdvance(advance)
                && advance <= width)
                made.shown = text;
            else
                made.shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
        }
        found = m_cellTexts.emplace(key, std::move(made)).first;
    }
    CellText &kept = found->second;
    drawElidedText(painter, kept.layout, kept.shown, style, font, x, y, w, h);
}

VelQTableView *VelQTableViewImpl::grid() const
{
    return static_cast<VelQTableView *>(owner());
}

bool VelQTableViewImpl::loadStyle(const Json::Value &node)
{
    const bool result = beginLoad(&node);

    VelQStyleSlots()
        .skin(0, {&background})
        .role("background")
        .skinStates(2, itemSkins)
        .role("row")
        .textStates(6, itemFonts)
        .role("row text")
        .skinStates(10, headerSkins)
        .role("header")
        .textStates(14, headerFonts)
        .role("header text")
        .apply(node);

    VelQTableView *view = grid();
    if (const Json::Value *attr = VelQJson::objectMember(node, "attr")) {
        bool multiSelect = false;
        if (VelQJson::readBool(*attr, "multiselect", multiSelect))
            view->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
        int itemHeight = 0;
        // Heights outside what Qt accepts would only be clamped with a warning.
        if (VelQJson::readIntInRange(*attr, "itemHeight", itemHeight, 0, QWIDGETSIZE_MAX))
            view->horizontalHeader()->setFixedHeight(itemHeight);
        VelQJson::readBool(*attr, "checkstyle", checkStyle);
        std::string name;
        if (VelQJson::readString(*attr, "checkedImg", name))
            setCheckImage(true, utf8(name));
        if (VelQJson::readString(*attr, "uncheckImg", name))
            setCheckImage(false, utf8(name));
        int stretchColumn = -1;
        if (VelQJson::readInt(*attr, "stretchColumn", stretchColumn))
            view->setStretchColumn(stretchColumn);
    }

    view->applyScrollBarNodes(node);
    return result;
}

void VelQTableViewImpl::draw(QPainter *painter, const QRect &rect)
{
    drawSkin(painter, background, rect);
}

void VelQTableViewImpl::finishLoad()
{
    if (!isPreviewMode())
        return;
    VelQTableView *view = grid();
    auto *model = new QStandardItemModel(view);
    for (int column = 0; column < 5; ++column)
        model->setHorizontalHeaderItem(column, new QStandardItem(QObject::tr("Col%1").arg(column + 1)));
    for (int row = 0; row < 100; ++row) {
        for (int column = 0; column < 5; ++column)
            model->setItem(row, column, new QStandardItem(QStringLiteral("item %1 %2").arg(row).arg(column)));
    }
    view->setModel(model);
}

QRect VelQTableViewImpl::checkGlyphZone(const QRect &rect) const
{
    // The zone is as wide as the image is high; both are 24 by default.
    return QRect(rect.left() + 5, rect.top(), checkImageSize.height(), rect.height());
}

int VelQTableViewImpl::checkTextLeft(const QRect &rect) const
{
    return rect.left() + checkImageSize.width() + 10;
}

void VelQTableViewImpl::drawCheckGlyph(QPainter *painter, const QRect &zone, bool checked) const
{
    if (!checkRenderer || !checkRenderer->impl())
        return;
    checkRenderer->setChecked(checked);
    checkRenderer->impl()->draw(painter, zone);
}

void VelQTableViewImpl::setCheckImage(bool checked, const QString &name)
{
    if (const QImage *image = VelQResourceManager::instance()->findImage(name))
        checkImageSize = image->size();
    if (!checkRenderer)
        return;
    if (checked)
        checkRenderer->setCheckedIconPath(name);
    else
        checkRenderer->setIconPath(name);
}

void VelQTableViewImpl::setColumnTemplate(int column, QWidget *root)
{
    if (!root) {
        m_columnTemplates.erase(column);
        return;
    }
    root->setVisible(false);
    m_columnTemplates[column] = ColumnTemplate{root, gatherTemplateControls(root), QSize()};
}

bool VelQTableViewImpl::hasColumnTemplate(int column) const
{
    return m_columnTemplates.count(column) != 0;
}

void VelQTableViewImpl::drawColumnTemplate(QPainter *painter, int column, const QRect &cell,
                                           const QWidget *viewport)
{
    const auto found = m_columnTemplates.find(column);
    if (found == m_columnTemplates.end())
        return;
    ColumnTemplate &columnTemplate = found->second;
    QWidget *root = columnTemplate.root;
    const QVector<VelQTemplateControl> &controls = columnTemplate.controls;
    if (!root || controls.isEmpty() || !controls.first().control)
        return;
    IVelQControlBase *rootControl = controls.first().control;

    painter->save();
    painter->setClipRect(cell, Qt::ReplaceClip);

    placeTemplate(columnTemplate, cell.size());
    if (VelQControlBaseImpl *rootImpl = rootControl->impl())
        rootImpl->draw(painter, cell);

    const QPoint pointer = QCursor::pos();
    for (int i = 1; i < controls.size(); ++i) {
        QWidget *widget = controls.at(i).widget;
        VelQControlBaseImpl *impl = widget ? controls.at(i).control->impl() : nullptr;
        // A control the template hides stays hidden in the cells.
        if (!impl || !widget->isVisibleTo(root))
            continue;
        const QRect rect = templateControlRect(widget, root, cell.topLeft());
        if (viewport && globalRect(viewport, rect).contains(pointer)) {
            impl->setState(StateHover);
            impl->draw(painter, rect);
            impl->setState(StateNormal);
        } else {
            impl->draw(painter, rect);
        }
    }
    painter->restore();
}

void VelQTableViewImpl::placeTemplate(ColumnTemplate &columnTemplate, const QSize &size)
{
    QWidget *root = columnTemplate.root;
    IVelQControlBase *rootControl = columnTemplate.controls.first().control;
    // A fixed layout is what lets the root take the cell's size even when
    // its own geometry was fixed by its node; the children are relaid out
    // directly, so a root without a parent widget is served too. Nothing is
    // redone while cells keep the last cell's size.
    if (columnTemplate.laidOutSize != size || root->size() != size) {
        rootControl->setFixedLayout(VelQFixedLayout{0, 0, size.width(), size.height()});
        columnTemplate.laidOutSize = size;
        VelQControlBase::relayoutChildren(root);
    }
}

QWidget *VelQTableViewImpl::columnTemplateControlAt(int column, const QRect &cell, const QPoint &pos)
{
    const auto found = m_columnTemplates.find(column);
    // Drawing is clipped to the cell, and so is what can be hit.
    if (found == m_columnTemplates.end() || !cell.contains(pos))
        return nullptr;
    ColumnTemplate &columnTemplate = found->second;
    QWidget *root = columnTemplate.root;
    const QVector<VelQTemplateControl> &controls = columnTemplate.controls;
    if (!root || controls.isEmpty() || !controls.first().control)
        return nullptr;
    // Where the controls were drawn into this cell.
    placeTemplate(columnTemplate, cell.size());
    // Later controls are drawn over earlier ones, so they are hit first.
    for (int i = controls.size() - 1; i >= 1; --i) {
        QWidget *widget = controls.at(i).widget;
        if (!widget || !widget->isVisibleTo(root) || !widget->isEnabledTo(root))
            continue;
        if (templateControlRect(widget, root, cell.topLeft()).contains(pos))
            return widget;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// VelQTableViewitemDelegate
// ---------------------------------------------------------------------------

VelQTableViewitemDelegate::VelQTableViewitemDelegate(VelQTableViewImpl *impl, QObject *parent)
    : QItemDelegate(parent)
    , m_impl(impl)
{
}

VelQTableViewitemDelegate::~VelQTableViewitemDelegate() = default;

void VelQTableViewitemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    if (!index.isValid() || !m_impl)
        return;
    painter->save();

    const QRect cell = option.rect;
    const bool isCheckCell = index.column() == 0 && m_impl->checkStyle;
    QRect textRect = cell;
    if (isCheckCell)
        textRect.setLeft(m_impl->checkTextLeft(cell));

    const QString iconName = index.data(VelQIconNameRole).toString();
    const QImage *icon = iconName.isEmpty() ? nullptr : VelQControlBaseImpl::imageFor(painter, iconName);
    QRect iconRect;
    if (icon) {
        const int iconWidth = VelQResourceManager::logicalSize(*icon).width();
        iconRect = textRect;
        iconRect.setWidth(iconWidth + 10);
        textRect.setLeft(textRect.left() + iconWidth + 10);
    }

    int state = StateNormal;
    if (option.state & QStyle::State_Selected)
        state = StatePressed;
    else if ((option.state & QStyle::State_MouseOver) || index.row() == m_impl->hoverRow)
        state = StateHover;
    VelQControlBaseImpl::drawSkin(painter, m_impl->itemSkins[state], cell);
    m_impl->drawCellText(painter, index.data(Qt::DisplayRole).toString(), state, textRect);

    if (m_impl->hasColumnTemplate(index.column())) {
        const QWidget *viewport = m_impl->grid() ? m_impl->grid()->viewport() : nullptr;
        m_impl->drawColumnTemplate(painter, index.column(), cell, viewport);
        painter->restore();
        return;
    }

    if (icon) {
        painter->save();
        painter->setClipRect(cell, Qt::ReplaceClip);
        VelQIconPlacement centred;
        centred.hor = 1;
        centred.ver = 1;
        VelQControlBaseImpl::drawIcon(painter, iconName, centred, iconRect);
        painter->restore();
    }

    if (isCheckCell)
        m_impl->drawCheckGlyph(painter, m_impl->checkGlyphZone(cell), index.data(Qt::CheckStateRole).toBool());
    painter->restore();
}

bool VelQTableViewitemDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                            const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (!m_impl || !event)
        return QItemDelegate::editorEvent(event, model, option, index);
    VelQTableView *view = m_impl->grid();

    const bool isCheckCell = index.column() == 0 && m_impl->checkStyle;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (isCheckCell && model && m_impl->checkGlyphZone(option.rect).contains(mouse->pos())) {
            const bool checked = model->data(index, Qt::CheckStateRole).toBool();
            model->setData(index, !checked, Qt::CheckStateRole);
        }
        // The second press of a double click comes as a double click and
        // starts none: the view counts a double click as one click too.
        m_pressedControl = mouse->button() == Qt::LeftButton
            ? m_impl->columnTemplateControlAt(index.column(), option.rect, mouse->pos())
            : nullptr;
        m_pressedIndex = index;
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        QWidget *pressed = m_pressedControl;
        const bool sameCell = m_pressedIndex == index;
        m_pressedControl = nullptr;
        m_pressedIndex = QPersistentModelIndex();
        if (view && pressed && sameCell && mouse->button() == Qt::LeftButton
            && m_impl->columnTemplateControlAt(index.column(), option.rect, mouse->pos()) == pressed) {
            // A receiver may remove the row: nothing here touches the index
            // after the signal, and the release counts as handled.
            const QModelIndex cell = index;
            emit view->templateControlClicked(cell, pressed->objectName());
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (index.row() != m_impl->hoverRow) {
            // Both rows change their look, not only the cell the pointer
            // came through.
            const int previous = m_impl->hoverRow;
            m_impl->hoverRow = index.row();
            m_impl->hoverIndex = index;
            if (view) {
                QWidget *viewport = view->viewport();
                const auto rowRect = [view, viewport](int row) {
                    return QRect(0, view->rowViewportPosition(row), viewport->width(), view->rowHeight(row));
                };
                if (previous != -1)
                    viewport->update(rowRect(previous));
                viewport->update(rowRect(index.row()));
            }
        }
        if (view && m_impl->hasColumnTemplate(index.column())) {
            QWidget *viewport = view->viewport();
            if (globalRect(viewport, option.rect).contains(velqGlobalPos(mouse)))
                viewport->repaint(option.rect);
        }
        break;
    }
    default:
        break;
    }

    // The check column is the grid's own: QItemDelegate would toggle a
    // user-checkable item a second time on the release.
    if (isCheckCell) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return false;
        default:
            break;
        }
    }
    return QItemDelegate::editorEvent(event, model, option, index);
}

// ---------------------------------------------------------------------------
// VelQTableHeader
// ---------------------------------------------------------------------------

VelQTableHeader::VelQTableHeader(VelQTableViewImpl *impl, Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
    , m_impl(impl)
{
}

VelQTableHeader::~VelQTableHeader() = default;

QRect VelQTableHeader::sectionRect(int logicalIndex) const
{
    if (orientation() == Qt::Horizontal)
        return QRect(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex), height());
    return QRect(0, sectionViewportPosition(logicalIndex), width(), sectionSize(logicalIndex));
}

void VelQTableHeader::paintEvent(QPaintEvent *)
{
    if (!m_impl)
        return;
    QPainter painter(viewport());
    const VelQSkinStyle &skin = m_impl->headerSkins[0];
    VelQControlBaseImpl::drawSkin(&painter, skin, QRect(0, 0, width(), height()));

    QAbstractItemModel *headerModel = model();
    if (!headerModel)
        return;
    const bool horizontal = orientation() == Qt::Horizontal;
    const int sections = count();
    for (int i = 0; i < sections; ++i) {
        if (isSectionHidden(i))
            continue;
        const QRect rect = sectionRect(i);
        VelQControlBaseImpl::drawSkin(&painter, skin, rect);
        const bool isCheckSection = horizontal && i == 0 && m_impl->checkStyle;
        QRect textRect = rect;
        if (isCheckSection)
            textRect.setLeft(m_impl->checkTextLeft(rect));
        m_impl->drawHeaderText(&painter, headerModel->headerData(i, orientation(), Qt::DisplayRole).toString(),
                               textRect);
        if (isCheckSection)
            m_impl->drawCheckGlyph(&painter, m_impl->checkGlyphZone(rect), m_impl->headerChecked);
    }
}

void VelQTableHeader::mousePressEvent(QMouseEvent *event)
{
    if (m_impl && event && orientation() == Qt::Horizontal && m_impl->checkStyle && count() > 0) {
        const QRect section = sectionRect(0);
        if (m_impl->checkGlyphZone(section).contains(event->pos())) {
            m_impl->headerChecked = !m_impl->headerChecked;
            viewport()->repaint(section);
            if (VelQTableView *view = m_impl->grid())
                emit view->headerCheckedChanged(m_impl->headerChecked);
            viewport()->update();
        }
    }
    QHeaderView::mousePressEvent(event);
}

// ---------------------------------------------------------------------------
// VelQConerWidget, VelQViewport
// ---------------------------------------------------------------------------

VelQConerWidget::VelQConerWidget(VelQTableViewImpl *impl, QWidget *parent)
    : QWidget(parent)
    , m_impl(impl)
{
}

VelQConerWidget::~VelQConerWidget() = default;

void VelQConerWidget::paintEvent(QPaintEvent *)
{
    if (!m_impl)
        return;
    QPainter painter(this);
    VelQControlBaseImpl::drawSkin(&painter, m_impl->background, 0, 0, width(), height());
}

VelQViewport::VelQViewport(VelQTableViewImpl *impl, QWidget *parent)
    : VelQConerWidget(impl, parent)
{
}

// ---------------------------------------------------------------------------
// VelQTableView
// ---------------------------------------------------------------------------

VelQTableView::VelQTableView(QWidget *parent)
    : VelQControl(parent)
{
    m_delegate = new VelQTableViewitemDelegate(d());
    setItemDelegate(m_delegate);

    installScrollBars(this);
    m_hheader = new VelQTableHeader(d(), Qt::Horizontal, this);
    m_vheader = new VelQTableHeader(d(), Qt::Vertical, this);

    setHorizontalHeader(m_hheader);
    setVerticalHeader(m_vheader);
    m_vheader->setVisible(false);
    setShowGrid(false);

    m_corner = new VelQConerWidget(d(), this);
    setCornerWidget(m_corner);
    m_viewport = new VelQViewport(d(), this);
    setViewport(m_viewport);

    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameStyle(0);
    // Cells are the delegate's alone: the style's selected-row panel must not
    // show through a cell whose skin is switched off.
    QPalette noHighlight = palette();
    noHighlight.setBrush(QPalette::Highlight, Qt::transparent);
    setPalette(noHighlight);

    m_viewport->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 0);"));
    m_viewport->installEventFilter(this);

    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // The scroll area hands tracking on to the viewport, so the delegate
    // sees moves without a pressed button.
    setAttribute(Qt::WA_MouseTracking);

    connect(m_hheader, &QHeaderView::sectionResized, this, [this](int column, int oldWidth, int width) {
        // A change from or to 0 is a column being shown or hidden, which Qt
        // reports before the column counts as such; the view is laid out
        // again afterwards (updateGeometries), and the stretch follows then.
        if (m_stretching || oldWidth == 0 || width == 0)
            return;
        // Whoever sized the stretched column set its least width; any other
        // column changes what is left for it.
        if (column == m_stretchColumn)
            m_stretchLeastWidth = width;
        applyStretch();
    });
    connect(m_hheader, &QHeaderView::sectionCountChanged, this, [this](int, int count) {
        if (m_stretchColumn >= count)
            m_stretchLeastWidth = -1;
        applyStretch();
    });
}

VelQTableView::~VelQTableView()
{
    // The view must not keep a dangling delegate while it is torn down.
    setItemDelegate(nullptr);
    delete m_delegate;
    m_delegate = nullptr;
}

void VelQTableView::setColumnWidget(int column, QWidget *widget)
{
    if (!d())
        return;
    d()->setColumnTemplate(column, widget);
    viewport()->update();
}

void VelQTableView::setScrollBarWidth(bool, int width)
{
    if (!d())
        return;
    d()->barWidth = width;
    setThicknessSheet(fullThicknessSheet(d()->barWidth, d()->barWidth, d()->arrowLength));
}

void VelQTableView::setScrollButtonSize(bool, int size)
{
    if (d())
        d()->arrowLength = size;
}

void VelQTableView::setStretchColumn(int column)
{
    column = std::max(column, -1);
    if (column == m_stretchColumn)
        return;
    const int previous = m_stretchColumn;
    const int previousLeast = m_stretchLeastWidth;
    m_stretchColumn = column;
    m_stretchLeastWidth = -1;
    // The column that stretched before goes back to its own width.
    if (previous >= 0 && previousLeast >= 0 && previous < m_hheader->count())
        resizeColumnQuietly(previous, previousLeast);
    applyStretch();
}

void VelQTableView::applyStretch()
{
    const int column = m_stretchColumn;
    if (m_stretching || column < 0 || column >= m_hheader->count() || m_hheader->isSectionHidden(column))
        return;
    if (m_stretchLeastWidth < 0)
        m_stretchLeastWidth = m_hheader->sectionSize(column);
    qint64 others = 0;
    for (int i = 0; i < m_hheader->count(); ++i) {
        if (i != column && !m_hheader->isSectionHidden(i))
            others += m_hheader->sectionSize(i);
    }
    const qint64 spare = qint64(viewport()->width()) - others;
    resizeColumnQuietly(column, int(std::max<qint64>(m_stretchLeastWidth, spare)));
}

void VelQTableView::resizeColumnQuietly(int column, int width)
{
    m_stretching = true;
    m_hheader->resizeSection(column, width);
    m_stretching = false;
}

// Runs after every resize of the viewport (the vertical bar coming and going
// included) and after sections change.
void VelQTableView::updateGeometries()
{
    applyStretch();
    QTableView::updateGeometries();
}

bool VelQTableView::cellsCover(const QRegion &region) const
{
    const VelQTableViewImpl *impl = d();
    const QAbstractItemModel *itemModel = model();
    const QHeaderView *rows = verticalHeader();
    const QHeaderView *columns = horizontalHeader();
    if (!impl || !itemModel || !rows || !columns || region.isEmpty() || showGrid() || !isLeftToRight()
        || itemDelegate() != m_delegate)
        return false;
    // The delegate fills each cell with the skin of its state first.
    for (const int state : {StateNormal, StateHover, StatePressed}) {
        if (!VelQControlBaseImpl::paintsOpaquely(impl->itemSkins[state]))
            return false;
    }
    // Sections are contiguous and hidden ones have no extent, so the cells
    // of the sections at the region's corners and all between cover it.
    const QRect bounds = region.boundingRect();
    const int top = rows->visualIndexAt(bounds.top());
    const int bottom = rows->visualIndexAt(bounds.bottom());
    const int left = columns->visualIndexAt(bounds.left());
    const int right = columns->visualIndexAt(bounds.right());
    if (top < 0 || bottom < top || left < 0 || right < left || bottom >= itemModel->rowCount(rootIndex())
        || right >= columns->count())
        return false;
    // QTableView paints only within the sections it takes as visible,
    // which it reads from the headers' extents.
    if (top < rows->visualIndexAt(0) || left < columns->visualIndexAt(0))
        return false;
    for (const int extent : {rows->height(), rows->viewport()->height()}) {
        const int last = rows->visualIndexAt(extent);
        if (last >= 0 && bottom > last)
            return false;
    }
    for (const int extent : {columns->width(), columns->viewport()->width()}) {
        const int last = columns->visualIndexAt(extent);
        if (last >= 0 && right > last)
            return false;
    }
    const QModelIndex root = rootIndex();
    for (int visualRow = top; visualRow <= bottom; ++visualRow) {
        const int row = rows->logicalIndex(visualRow);
        if (rows->isSectionHidden(row))
            continue;
        if (itemDelegateForRow(row))
            return false;
        for (int visualColumn = left; visualColumn <= right; ++visualColumn) {
            const int column = columns->logicalIndex(visualColumn);
            if (columns->isSectionHidden(column))
                continue;
            if (itemDelegateForColumn(column) || !itemModel->index(row, column, root).isValid()
                || rowSpan(row, column) != 1 || columnSpan(row, column) != 1)
                return false;
        }
    }
    return true;
}

void VelQTableView::paintViewport(QPaintEvent *event)
{
    QWidget *area = viewport();
    QPainter painter(area);
    // Opaque cells over the whole region replace every pixel of the
    // background, when both land on whole pixels.
    const QTransform transform = painter.deviceTransform();
    if (!painter.testRenderHint(QPainter::Antialiasing) && transform.type() <= QTransform::TxTranslate
        && transform.dx() == std::floor(transform.dx()) && transform.dy() == std::floor(transform.dy())
        && cellsCover(event->region()))
        return;
    VelQControlBaseImpl::drawSkin(&painter, d()->background, 0, 0, area->width(), area->height());
}

bool VelQTableView::eventFilter(QObject *watched, QEvent *event)
{
    if (d() && event && watched == viewport() && event->type() == QEvent::Paint) {
        paintViewport(static_cast<QPaintEvent *>(event));
        return false;
    }
    // QTableView's filter keeps the item view's own editor handling.
    return QTableView::eventFilter(watched, event);
}

void VelQTableView::leaveEvent(QEvent *event)
{
    QTableView::leaveEvent(event);
    if (d() && d()->hoverRow != -1) {
        d()->hoverRow = -1;
        d()->hoverIndex = QPersistentModelIndex();
        viewport()->update();
    }
}

} // namespace VelQtLib
