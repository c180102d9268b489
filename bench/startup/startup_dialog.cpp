// The yardstick of bench_startup: the smallest Qt Widgets program with one dialog (two fields and a
// button), linked to the same Qt as the program. It writes "first paint" to the error output at its
// dialog's first paint, then waits to be ended.
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <cstdio>

namespace {

class Dialog : public QDialog
{
protected:
    void paintEvent(QPaintEvent* event) override
    {
        QDialog::paintEvent(event);
        if (painted_)
            return;
        painted_ = true;
        std::fputs("first paint\n", stderr);
        std::fflush(stderr);
    }

private:
    bool painted_ = false;
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Dialog dialog;
    auto* layout = new QFormLayout(&dialog);
    layout->addRow(QStringLiteral("Account"), new QLineEdit(&dialog));
    auto* password = new QLineEdit(&dialog);
    password->setEchoMode(QLineEdit::Password);
    layout->addRow(QStringLiteral("Password"), password);
    layout->addRow(new QPushButton(QStringLiteral("Sign in"), &dialog));
    dialog.show();
    return app.exec();
}
