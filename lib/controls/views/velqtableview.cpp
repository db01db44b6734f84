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
    setFocusColourSource(&itemFonts[StateNormal]);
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

// Elided texts kept per grid, at most this many at a time.
constexpr int MaxElidedTexts = 2048;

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
        forgetCellTexts();
    }
    return cached.font;
}

void VelQTableViewImpl::forgetCellTexts()
{
    m_keptTexts.clear();
}

void VelQTableViewImpl::drawCellText(QPainter *painter, const QString &text, int state, const QRect &rect)
{
    drawKeptText(painter, text, state, itemFonts[state], rect);
}

void VelQTableViewImpl::drawHeaderText(QPainter *painter, const QString &text, const QRect &rect)
{
    drawKeptText(painter, text, HeaderSlot, headerFonts[0], rect);
}

namespace {

// The text as a cell of width `w` shows it.
QString shownText(const QString &text, const VelQTextStyle &style, const QFont &font, int w)
{
    return style.elideMode == Qt::ElideNone
        ? text
        : QFontMetrics(font).elidedText(text, Qt::ElideRight, VelQSkinPainter::elideWidth(w));
}

} // namespace

void VelQTableViewImpl::drawKeptText(QPainter *painter, const QString &text, int slot, const VelQTextStyle &style,
                                     const QRect &rect)
{
    if (!style.isHor) {
        drawStyledText(painter, text, style, rect);
        return;
    }
    const QFont &font = cellFont(slot, style);
    // Eliding and laying out shape the text; a grid shows the same texts in
    // every paint, so it keeps them elided and, from their second paint,
    // laid out. A text of more lines than one (or with tabs) is drawn as
    // drawText lays it out, each time, and so is every text where the two
    // do not give the same pixels (velqtcompat.h). Bench row
    // "grid-paint": 0.34 of the anchor drawing every text anew, 0.20 kept;
    // "grid-scroll", whose pages show most texts once, 0.45 and 0.50.
    const ElideKey key{text, rect.width(), slot};
    auto found = m_keptTexts.find(key);
    if (found != m_keptTexts.end()
        && (found->second.hor != style.hor || found->second.x != style.x
            || found->second.elideMode != int(style.elideMode))) {
        m_keptTexts.erase(found);
        found = m_keptTexts.end();
    }
    if (found == m_keptTexts.end()) {
        if (m_keptTexts.size() >= MaxElidedTexts)
            m_keptTexts.clear();
        KeptText kept{shownText(text, style, font, rect.width()), QStaticText(), false, style.hor, style.x,
                      int(style.elideMode)};
        found = m_keptTexts.emplace(key, std::move(kept)).first;
        drawElidedText(painter, found->second.shown, style, font, rect.left(), rect.top(), rect.width(),
                       rect.height());
        return;
    }
    KeptText &kept = found->second;
    if (!velqStaticTextMatchesDrawText || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))
        || text.contains(QLatin1Char('\t'))) {
        drawElidedText(painter, kept.shown, style, font, rect.left(), rect.top(), rect.width(), rect.height());
        return;
    }
    if (!kept.laidOut) {
        kept.text = VelQSkinPainter::preparedText(kept.shown, style, font, rect.width());
        kept.laidOut = true;
    }
    VelQSkinPainter::drawPreparedText(painter, kept.text, style, font, rect.left(), rect.top(), rect.width(),
                                      rect.height());
}

VelQTableView *VelQTableViewImpl::grid() const
{
    return static_cast<VelQTableView *>(owner());
}

bool VelQTableViewImpl::loadStyle(const VelQNode &node)
{
    const bool result = beginLoad(&node);

    VelQStyleSlots(this)
        .skin(0, {&background})
        .role("background", "behind the cells, over the grid and its corner")
        .skinStates(2, itemSkins)
        .role("row", "a cell's background: hover the row under the pointer, pressed the selected row, disabled unused")
        .textStates(6, itemFonts)
        .role("row text", "a cell's text, by the same looks")
        .skinStates(10, headerSkins)
        .role("header", "the column header and each of its sections; only the normal look is drawn")
        .textStates(14, headerFonts)
        .role("header text", "the header's texts; only the normal look is used")
        .skin(18, {focusFrame()})
        .role(FocusFrameRole, FocusFrameMeaning)
        .apply(node);

    VelQTableView *view = grid();
    if (const VelQNode *attr = attrOf(node)) {
        bool multiSelect = false;
        if (VelQJson::readBool(*attr, {"multiselect", "true: more rows than one can be selected"}, multiSelect))
            view->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
        int itemHeight = 0;
        // Heights outside what Qt accepts would only be clamped with a warning.
        if (VelQJson::readIntInRange(*attr, {"itemHeight", "the column header's height in pixels; rows keep theirs"},
                                     itemHeight, 0, QWIDGETSIZE_MAX))
            view->horizontalHeader()->setFixedHeight(itemHeight);
        VelQJson::readBool(*attr, {"checkstyle", "true: column 0 and its header show check boxes that tick rows"},
                           checkStyle);
        std::string name;
        if (VelQJson::readString(
                *attr, {"checkedImg", "the check image of a ticked row or header; sets the check size"}, name))
            setCheckImage(true, utf8(name));
        if (VelQJson::readString(
                *attr, {"uncheckImg", "the check image of an unticked row or header; sets the check size"}, name))
            setCheckImage(false, utf8(name));
        int stretchColumn = -1;
        if (VelQJson::readInt(*attr, {"stretchColumn", "the column that takes the width the others leave; -1: none"},
                              stretchColumn))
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
    m_checkImages[checked ? 1 : 0] = name;
    m_tickedImageLast = checked;
    if (const QImage *image = VelQResourceManager::instance()->findImage(name))
        checkImageSize = image->size();
    if (!checkRenderer)
        return;
    if (checked)
        checkRenderer->setCheckedIconPath(name);
    else
        checkRenderer->setIconPath(name);
}

void VelQTableViewImpl::restyled()
{
    if (m_checkImages[0].isNull() && m_checkImages[1].isNull())
        return;
    // As loading did: from the default, each name in the order given.
    checkImageSize = QSize(24, 24);
    for (const bool ticked : {!m_tickedImageLast, m_tickedImageLast}) {
        const QString &name = m_checkImages[ticked ? 1 : 0];
        const QImage *image = name.isNull() ? nullptr : VelQResourceManager::instance()->findImage(name);
        if (image)
            checkImageSize = image->size();
    }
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
        VelQTableView *view = m_impl->grid();
        if (view && m_impl->checkGlyphZone(sectionRect(0)).contains(event->pos()))
            view->toggleHeaderChecked();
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
    // Tab leaves the grid for the next control; the arrows move inside.
    setTabKeyNavigation(false);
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

void VelQTableView::toggleHeaderChecked()
{
    VelQTableViewImpl *impl = d();
    if (!impl || !impl->checkStyle || !m_hheader || m_hheader->count() == 0)
        return;
    impl->headerChecked = !impl->headerChecked;
    m_hheader->viewport()->repaint(m_hheader->sectionRect(0));
    // A listener may delete the grid while the signal runs.
    const QPointer<VelQTableHeader> header(m_hheader);
    emit headerCheckedChanged(impl->headerChecked);
    if (header)
        header->viewport()->update();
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

void VelQTableView::setCellsHideBackground(bool hide)
{
    if (hide == m_cellsHideBackground)
        return;
    m_cellsHideBackground = hide;
    viewport()->update();
}

QRect VelQTableView::backgroundHidingCells() const
{
    // Decided afresh for every paint from the grid's own settings and
    // skins, so nothing kept can fall out of date.
    const VelQTableViewImpl *impl = d();
    if (!m_cellsHideBackground || !impl || showGrid() || !isLeftToRight() || itemDelegate() != m_delegate)
        return QRect();
    // The delegate fills each cell with the skin of its state first.
    for (const int state : {StateNormal, StateHover, StatePressed}) {
        if (!VelQControlBaseImpl::paintsOpaquely(impl->itemSkins[state]))
            return QRect();
    }
    // The cells take the sections of both headers, from their offsets.
    const QHeaderView *columns = horizontalHeader();
    const QHeaderView *rows = verticalHeader();
    return QRect(-columns->offset(), -rows->offset(), columns->length(), rows->length()) & viewport()->rect();
}

void VelQTableView::paintViewport()
{
    QWidget *area = viewport();
    QPainter painter(area);
    // A repaint fills every pixel under the cells twice when the
    // background is painted there as well; on a painter where both land on
    // whole pixels it is left out under cells that hide it. Of the anchor,
    // it takes "full repaint" from 0.38 to 0.36 and "scroll the grid one
    // page" from 0.49 to 0.47.
    const QTransform transform = painter.deviceTransform();
    const QRect cells = backgroundHidingCells();
    if (!cells.isEmpty() && !painter.testRenderHint(QPainter::Antialiasing)
        && transform.type() <= QTransform::TxTranslate && transform.dx() == std::floor(transform.dx())
        && transform.dy() == std::floor(transform.dy())) {
        const QRegion outside = QRegion(area->rect()) - cells;
        if (outside.isEmpty())
            return;
        painter.setClipRegion(outside, Qt::IntersectClip);
    }
    VelQControlBaseImpl::drawSkin(&painter, d()->background, 0, 0, area->width(), area->height());
}

bool VelQTableView::eventFilter(QObject *watched, QEvent *event)
{
    if (d() && event && watched == viewport() && event->type() == QEvent::Paint) {
        paintViewport();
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
