#include "ui/Unit3.h"

#include <QPushButton>
#include <QStyle>

#include "ui/AnchorLayout.h"
#include "ui/FormFonts.h"
#include "ui/FormGeometry.h"
#include "ui/GridView.h"

namespace {
const QSize kOuterSize(254, 317);
const QRect kGridPlace(8, 8, 236, 249);
const QRect kOkPlace(163, 264, 81, 25);
}  // namespace

TForm3::TForm3(const ProblemState& problem, const QString& decimalSeparator, QWidget* parent)
    : QDialog(parent),
      results_(problem),
      model_(results_, decimalSeparator),
      StringGrid1(new GridView(&model_, this)),
      BitBtn1(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this)) {
  setObjectName("Form3");
  setFont(FormFont());
  StringGrid1->setObjectName("StringGrid1");
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

  const double scale = DesignScale(*this);
  auto* layout = new AnchorLayout(ClientSizeOfOuter(kOuterSize), scale, this);
  layout->AddWidget(StringGrid1, kGridPlace,
                    Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
  layout->AddWidget(BitBtn1, kOkPlace, Qt::RightEdge | Qt::BottomEdge);
  setTabOrder(BitBtn1, StringGrid1);
  resize(layout->sizeHint());
}

void TForm3::ShowModal(const QString& caption) {
  setWindowTitle(caption);
  exec();
}

void TForm3::showEvent(QShowEvent* event) {
  FormActivate();
  QDialog::showEvent(event);
  BitBtn1->setFocus();
}

void TForm3::FormActivate() {
  results_.FormActivate();
  model_.Refresh();
}
