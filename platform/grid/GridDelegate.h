#pragma once
// Draws the cells of a GridControl by kind (text, centred check box, button,
// combo with its arrow) over their own back colour, and makes their editors:
// a line edit for text, a drop-down list for a combo cell, which commits and
// closes as soon as the user chooses an item. Owned by its view.

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // The editor open now and its cell; null and invalid when none is.
    QWidget* OpenEditor() const { return editor_; }
    QModelIndex OpenEditorIndex() const { return editorIndex_; }

    void SetComboVisibleItems(int count) { comboVisibleItems_ = count; }

signals:
    // After the chosen item is in the model.
    void comboChosen(const QModelIndex& index);

private:
    mutable QPointer<QWidget> editor_;
    mutable QPersistentModelIndex editorIndex_;
    int comboVisibleItems_ = 10;
};
