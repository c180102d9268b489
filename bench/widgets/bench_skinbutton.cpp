// Painting skinned buttons as a toolbar or a dialog row does: the round button skin stretched to
// each button's width, a label and a count badge. Budget: 30 buttons inside the 4 ms a viewport
// may take, so at most 0.13 ms a button. Prints its figures; run it offscreen.

#include "app/CommonUtilPixmap.h"
#include "app/DpiUtil.h"
#include "resources/HolvikResources.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

const int kButtons = 30;
const double kBudgetMs = 0.13;

// Milliseconds per button, each painted through the widget's own paint event.
double PaintMs(std::vector<QSkinButton*>& buttons, QImage& canvas)
{
    QPainter painter(&canvas);
    for (int warm = 0; warm < 20; ++warm)
        for (QSkinButton* button : buttons)
            button->render(&painter, button->pos());
    QElapsedTimer timer;
    timer.start();
    long painted = 0;
    while (timer.elapsed() < 1500) {
        for (QSkinButton* button : buttons)
            button->render(&painter, button->pos());
        painted += long(buttons.size());
    }
    return double(timer.nsecsElapsed()) / 1e6 / double(painted);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    HolvikInitResources();

    std::printf("budget: %.2f ms a button (%d buttons in 4 ms)\n", kBudgetMs, kButtons);
    bool withinBudget = true;
    for (float factor : {1.0f, 1.5f}) {
        DpiUtil::SetScaleFactorForTest(factor);
        QWidget host;
        host.resize(DpiUtil::Scale(1200), DpiUtil::Scale(400));
        std::vector<QSkinButton*> buttons;
        for (int i = 0; i < kButtons; ++i) {
            auto* button = new QSkinButton(&host);
            button->setText(QStringLiteral("Button %1").arg(i + 1));
            button->SetSkinPixmap(
                CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_round_white_s.png")), false);
            button->SetStretchWidths(15, 1, 15);
            button->SetFontPointSize(9);
            button->SetTextColor(Qt::black);
            button->SetBadgeCount(i * 7 % 130);
            button->setGeometry(DpiUtil::Scale(10 + (i % 6) * 190), DpiUtil::Scale(10 + (i / 6) * 40),
                                DpiUtil::Scale(80 + (i % 5) * 20), DpiUtil::Scale(30));
            buttons.push_back(button);
        }
        host.show();
        QCoreApplication::processEvents();
        QImage canvas(host.size(), QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        const double ms = PaintMs(buttons, canvas);
        withinBudget = withinBudget && ms <= kBudgetMs;
        std::printf("factor %.2f: %.4f ms a button (stretched skin, label, badge), %d buttons %.2f ms, "
                    "%s\n",
                    double(factor), ms, kButtons, ms * kButtons,
                    ms <= kBudgetMs ? "within budget" : "OVER BUDGET");
    }
    return withinBudget ? 0 : 1;
}
