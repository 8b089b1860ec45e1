#pragma once

#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>

// Puts each widget where the form's design has it and keeps it tied to the
// window's edges named by its anchors when the window is resized: tied to
// both edges of a direction it stretches, tied only to the right (bottom) it
// moves with that edge, otherwise it stays. The design is in pixels at 96
// dpi, multiplied by `scale`. The window cannot be made smaller than its
// design, so nothing is squeezed below its designed size.
class AnchorLayout : public QLayout {
 public:
  AnchorLayout(QSize designClientSize, double scale, QWidget* parent);
  ~AnchorLayout() override;

  void AddWidget(QWidget* widget, QRect designRect, Qt::Edges anchors = Qt::LeftEdge | Qt::TopEdge);

  void addItem(QLayoutItem* item) override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  int count() const override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;

 private:
  struct Placement {
    QLayoutItem* item;
    QRect designRect;  // already scaled
    Qt::Edges anchors;
  };

  QRect PlaceFor(const Placement& placement, QRect client) const;

  QSize designClientSize_;  // scaled
  double scale_;
  QList<Placement> placements_;
};
