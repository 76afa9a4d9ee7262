/*
 * Draws a table cell by the type, text, colours and alignment its model index reports, and opens,
 * fills and reads back the editor for it. Painting keeps nothing between cells; the one lasting
 * state is the open editor with its index, recorded on creation and dropped when that same editor
 * is destroyed. A combo cell has its own path: the drop-down is filled from the item list, the
 * user's choice goes back as an index, and a signal follows once the editor has been told to
 * close. Other cells use Qt's standard editor.
 */
#include "platform/grid/GridDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include "platform/grid/GridModel.h"

namespace {

// An index without this role gives an invalid variant, which toInt turns into 0, so it counts as
// the type with value 0.
GridCellType TypeOf(const QModelIndex& index)
{
    return static_cast<GridCellType>(index.data(GridModel::TypeRole).toInt());
}

constexpr int kArrowWidth = 14;
constexpr int kTextMargin = 3;

}  // namespace

GridDelegate::GridDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect rect = option.rect;
    const GridCellType type = TypeOf(index);

    painter->save();
    const QVariant back = index.data(Qt::BackgroundRole);
    // Filled before anything else, since the cell's content and the selection tint go on top. A
    // cell without a brush of its own falls back to the palette's base colour.
    painter->fillRect(rect, back.canConvert<QBrush>() ? back.value<QBrush>() : option.palette.base());

    const QVariant fore = index.data(Qt::ForegroundRole);
    const QColor textColour = fore.canConvert<QBrush>() ? fore.value<QBrush>().color()
                                                        : option.palette.color(QPalette::Text);
    const QString text = index.data(Qt::DisplayRole).toString();
    const Qt::Alignment align = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();

    switch (type) {
    case GridCellType::Check: {
        QStyleOptionButton box;
        box.initFrom(widget);
        // Only the exact text "1" shows as on; empty or other text shows as off.
        box.state = QStyle::State_Enabled | (text == QLatin1String("1") ? QStyle::State_On : QStyle::State_Off);
        const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, widget);
        box.rect = QRect(QPoint(), indicator.size());
        box.rect.moveCenter(rect.center());
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
        break;
    }
    case GridCellType::Button: {
        QStyleOptionButton button;
        button.initFrom(widget);
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        button.rect = rect.adjusted(1, 1, -1, -1);
        button.text = text;
        style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
        break;
    }
    case GridCellType::Combo: {
        QStyleOption arrow;
        arrow.initFrom(widget);
        // right() is the last pixel inside, hence the + 1: in a cell 60 wide starting at 0, the
        // strip covers 46 to 59, and the inset leaves 8 pixels for the arrow.
        arrow.rect = QRect(rect.right() - kArrowWidth + 1, rect.top(), kArrowWidth, rect.height()).adjusted(3, 0, -3, 0);
        arrow.palette.setColor(QPalette::ButtonText, textColour);
        style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, widget);
        painter->setPen(textColour);
        // Stops where the arrow strip starts: a cell 60 wide leaves 43 for the text, and longer
        // text is elided.
        const QRect textRect = rect.adjusted(kTextMargin, 0, -kArrowWidth, 0);
        painter->drawText(textRect, align, option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
        break;
    }
    case GridCellType::Static:
    case GridCellType::Edit: {
        painter->setPen(textColour);
        const QRect textRect = rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
        painter->drawText(textRect, align, option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
        break;
    }
    }

    // The block is tinted over the cells' own colours, so a colour cell still
    // shows its colour while selected; the active cell is framed instead.
    const auto* view = qobject_cast<const QAbstractItemView*>(widget);
    const bool active = view && view->currentIndex() == index;
    if (option.state & QStyle::State_Selected && !active) {
        QColor tint = option.palette.color(QPalette::Highlight);
        tint.setAlpha(70);
        painter->fillRect(rect, tint);
    }
    if (active) {
        painter->setPen(QPen(option.palette.color(QPalette::Highlight).darker(130), 2));
        painter->setBrush(Qt::NoBrush);
        // The inset of 1 keeps the 2-pixel pen inside the cell, so neighbours painted later don't
        // cut the frame.
        painter->drawRect(rect.adjusted(1, 1, -1, -1));
    }
    painter->restore();
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    QWidget* editor = nullptr;
    if (TypeOf(index) == GridCellType::Combo) {
        auto* combo = new QComboBox(parent);
        combo->setMaxVisibleItems(comboVisibleItems_);
        auto* self = const_cast<GridDelegate*>(this);
        // Persistent, because rows may be inserted or removed while the list is open; a plain
        // index would then point to the wrong cell.
        const QPersistentModelIndex cell(index);
        // activated, not currentIndexChanged: only the user's choice counts.
        connect(combo, &QComboBox::activated, self, [self, combo, cell] {
            // The commit comes first, so a comboChosen handler reads the new choice from the
            // model. Choosing the same item again also gets here. Handlers run by the commit may
            // remove the row, hence the validity check before the last signal.
            emit self->commitData(combo);
            emit self->closeEditor(combo);
            if (cell.isValid())
                emit self->comboChosen(cell);
        });
        editor = combo;
    } else {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setAlignment(index.data(Qt::TextAlignmentRole).value<Qt::Alignment>());
    }
    editor_ = editor;
    editorIndex_ = index;
    return editor;
}

void GridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // An older editor may be destroyed after a newer one was opened; the newer one's record must
    // then survive.
    if (editor == editor_) {
        editor_ = nullptr;
        editorIndex_ = QPersistentModelIndex();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const QSignalBlocker quiet(combo);
        // The view may refill an open editor when the cell's data changes; without clearing, the
        // items would pile up.
        combo->clear();
        combo->addItems(index.data(GridModel::ComboItemsRole).toStringList());
        // Must follow addItems, which selects the first item of an empty combo by itself; -1 then
        // leaves the box blank.
        combo->setCurrentIndex(index.data(GridModel::ComboIndexRole).toInt());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // The position is stored rather than the text, so equal items stay apart: with A, B, A,
        // the last one writes 2.
        model->setData(index, combo->currentIndex(), GridModel::ComboIndexRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}
