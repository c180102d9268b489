/*
 * Builds a fixed-size, read-only dialog that lists the attribution notices of Qt, OpenSSL,
 * QtWebKit and libxml2. NoticeText joins a header, a rule of 52 '=' characters and four numbered
 * sections, each made by Section from a title and one of the notice strings below. The Qt and
 * OpenSSL titles carry the version the loaded library reports at run time, while QtWebKit and
 * libxml2 use the version macros fixed when the program was built. The constructor puts one
 * frameless plain-text view over the whole dialog, styles it, fills it with NoticeText and scales
 * the finished tree for the screen's DPI.
 */
#include "login/LicenseDlg.h"

#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "widgets/KitStyle.h"

#include <QtGui/QPalette>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

#include <QtWebKit/qtwebkitversion.h>
#include <libxml/xmlversion.h>
#include <openssl/crypto.h>

namespace {

// Printed once at the top, before the rule; the notices follow in the order they are numbered in
// NoticeText.
const char kHeader[] =
    "THE FOLLOWING SETS FORTH ATTRIBUTION NOTICES FOR THIRD PARTY SOFTWARE THAT MAYE CONTAINED IN "
    "THIS APPLICATION.\n\n";

const char kQtNotice[] =
    "Qt is a C++ toolkit for cross-platform application development. It is available under "
    "commercial licenses, which suit the development of proprietary software whose source is not "
    "shared and which cannot meet the terms of the open-source licenses; under the GNU Lesser "
    "General Public License version 3, which suits applications that can comply with the terms "
    "of that license; and under the GNU General Public License version 2 or version 3, which "
    "suits applications that are themselves distributed under those licenses. This program uses "
    "Qt under the GNU Lesser General Public License version 3; the Qt libraries it uses are linked "
    "dynamically and can be replaced. See https://www.qt.io/licensing/ for an overview of Qt "
    "licensing.\n\n"
    "Copyright (C) The Qt Company Ltd. and other contributors. Qt and the Qt logo are trademarks "
    "of The Qt Company Ltd. and/or its subsidiaries.\n";

const char kOpenSslNotice[] =
    "Copyright (c) 1998-2025 The OpenSSL Project Authors.\n"
    "Copyright (c) 1995-1998 Eric A. Young, Tim J. Hudson.\n"
    "All rights reserved.\n\n"
    "Licensed under the Apache License, Version 2.0 (the \"License\"); you may not use this file "
    "except in compliance with the License. You may obtain a copy of the License at\n\n"
    "    https://www.apache.org/licenses/LICENSE-2.0\n\n"
    "Unless required by applicable law or agreed to in writing, software distributed under the "
    "License is distributed on an \"AS IS\" BASIS, WITHOUT WARRANTIES OR CONDITIONS OF ANY KIND, "
    "either express or implied. See the License for the specific language governing permissions "
    "and limitations under the License.\n";

const char kQtWebKitNotice[] =
    "QtWebKit is licensed under the GNU Lesser General Public License version 2.1; parts of "
    "WebKit are also available under BSD-style licenses. The library is linked dynamically and "
    "can be replaced.\n\n"
    "Copyright (C) The WebKit and QtWebKit contributors.\n";

const char kLibxml2Notice[] =
    "Copyright (C) 1998-2012 Daniel Veillard. All Rights Reserved.\n\n"
    "Permission is hereby granted, free of charge, to any person obtaining a copy of this software "
    "and associated documentation files (the \"Software\"), to deal in the Software without "
    "restriction, including without limitation the rights to use, copy, modify, merge, publish, "
    "distribute, sublicense, and/or sell copies of the Software, and to permit persons to whom "
    "the Software is furnished to do so, subject to the following conditions:\n\n"
    "The above copyright notice and this permission notice shall be included in all copies or "
    "substantial portions of the Software.\n\n"
    "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, "
    "INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR "
    "PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE "
    "FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR "
    "OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER "
    "DEALINGS IN THE SOFTWARE.\n";

// Gives a section heading, a blank line and the notice. For example, number 1 with name "Qt X"
// gives "1. Qt X\n\n" followed by the notice text. The notice is read as UTF-8, while the names
// come in as QString.
QString Section(int number, const QString& name, const char* notice)
{
    // The chained arg calls fill %1 with the number first, then fill the lowest marker still left,
    // %2, with the name.
    return QStringLiteral("%1. %2\n\n").arg(number).arg(name) + QString::fromUtf8(notice);
}

}  // namespace

LicenseDlg::LicenseDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("LicenseDlg"));
    // Sizes are in 96-dpi units; ScaleWidgetTree at the end enlarges them on denser screens.
    setFixedSize(500, 550);
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    licenseEdit_ = new QPlainTextEdit(this);
    licenseEdit_->setObjectName(QStringLiteral("licenseEdit_"));
    // With no frame and zero margins, the text view covers the whole dialog.
    licenseEdit_->setFrameShape(QFrame::NoFrame);
    licenseEdit_->setFrameShadow(QFrame::Plain);
    licenseEdit_->setReadOnly(true);
    verticalLayout->addWidget(licenseEdit_);

    QTextDocument* document = licenseEdit_->document();
    // The default font is set on the document, so all of the plain text uses it; no part of the
    // text has its own format.
    document->setDefaultFont(FontHelper(document).SetPointSize(10, true).SetBold(true).Font());
    // A default-built QPalette starts from the application's palette; only the text colour is
    // changed.
    QPalette palette;
    palette.setColor(QPalette::Text, KitStyle::LicenceText());
    licenseEdit_->setPalette(palette);
    licenseEdit_->setPlainText(NoticeText());
    // Put the cursor at the start and scroll to it, so the dialog opens on the header and not on
    // the end of the inserted text.
    licenseEdit_->moveCursor(QTextCursor::Start);
    licenseEdit_->ensureCursorVisible();

    // Drops the context-help button and keeps only the close button in the title bar.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("Open Source License"));
    // This must stay last, after every fixed size is set, so that all of them are scaled together.
    DpiUtil::ScaleWidgetTree(this);
}

QString LicenseDlg::NoticeText()
{
    const QString rule(52, QLatin1Char('='));
    // Sections are separated by one extra newline. Versions come from qVersion() and
    // OpenSSL_version() at run time and from QTWEBKIT_VERSION_STR and LIBXML_DOTTED_VERSION at
    // build time, so the first two can differ from the build.
    return QString::fromUtf8(kHeader) + rule + QStringLiteral("\n\n")
           + Section(1, QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion())), kQtNotice)
           + QLatin1Char('\n')
           + Section(2,
                     QStringLiteral("OpenSSL %1")
                         .arg(QString::fromLatin1(OpenSSL_version(OPENSSL_VERSION_STRING))),
                     kOpenSslNotice)
           + QLatin1Char('\n')
           + Section(3, QStringLiteral("QtWebKit %1").arg(QStringLiteral(QTWEBKIT_VERSION_STR)),
                     kQtWebKitNotice)
           + QLatin1Char('\n')
           + Section(4, QStringLiteral("libxml2 %1").arg(QStringLiteral(LIBXML_DOTTED_VERSION)),
                     kLibxml2Notice);
}
