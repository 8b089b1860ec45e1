#pragma once

#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>

// Puts each widget where the form's design has it and keeps it tied to the
// window's edges named by its anchors when the window is resized: tied to
// both edges of a direction it stretches, tied only to the right (bottom) it
// moves with that edge, otherwise it stays. A widget may instead take a
// share of the window's growth (Follow), so that two grids side by side
// both widen. The design is in pixels at 96 dpi, multiplied by `scale`. The
// window cannot be made smaller than its minimum, by default the design.
class AnchorLayout : public QLayout {
 public:
  // How a widget follows the window's growth in one direction: its start
  // moves by `start` times the growth, its end by `end` times it.
  struct Follow {
    double start;
    double end;
  };

  AnchorLayout(QSize designClientSize, double scale, QWidget* parent);
  ~AnchorLayout() override;

  void AddWidget(QWidget* widget, QRect designRect, Qt::Edges anchors = Qt::LeftEdge | Qt::TopEdge);
  void AddWidget(QWidget* widget, QRect designRect, Follow horizontal, Follow vertical);
  // The smallest inside the window may be given, in design pixels.
  void SetMinimumClientSize(QSize designSize);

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
    Follow horizontal;
    Follow vertical;
  };

  QRect PlaceFor(const Placement& placement, QRect client) const;

  QSize designClientSize_;   // scaled
  QSize minimumClientSize_;  // scaled
  double scale_;
  QList<Placement> placements_;
};
