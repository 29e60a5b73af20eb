#pragma once
// A grid of pictures to pick from (the chat's emoticons): the pictures of an image list in
// index order, row by row; the picture under the mouse is shown enlarged in a preview box
// and named in the tool tip, and a click picks it.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>

class TImageList;

class TPictureView : public QWidget {
    Q_OBJECT

public:
    static constexpr int DefaultPreviewSize = 32;

    explicit TPictureView(QWidget *parent = nullptr);
    ~TPictureView() override;

    // The view follows later changes of the list; a list that is destroyed is dropped.
    TImageList *Images() const { return m_images; }
    void SetImages(TImageList *images);
    int Columns() const { return m_columns; }
    void SetColumns(int value);
    int Rows() const { return m_rows; }
    void SetRows(int value);
    // Pixels between neighbouring cells.
    int Space() const { return m_space; }
    void SetSpace(int value);
    int PreviewSize() const { return m_previewSize; }
    void SetPreviewSize(int value);

    // The number of cells that hold a picture.
    int CellCount() const;
    // Where cell `index` is drawn.
    QRect CellRect(int index) const;
    // The cell holding a picture at `point`, or -1.
    int CellAt(const QPoint &point) const;
    // The cell under the mouse, or -1.
    int HoverIndex() const { return m_hover; }
    // Where the preview box is drawn while a cell is under the mouse: the upper corner
    // away from that cell, so it never hides what it shows.
    QRect PreviewRect() const;

    // The GBK tool tip of a cell (an emoticon's name).
    std::function<std::string(int index)> OnHint;
    std::function<void(TPictureView *Sender, int index)> OnSelect;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void SetHover(int index);

    QPointer<TImageList> m_images;
    QMetaObject::Connection m_imagesConnection;
    int m_columns = 15;
    int m_rows = 6;
    int m_space = 0;
    int m_previewSize = DefaultPreviewSize;
    int m_hover = -1;
};
