// Message extras (the bot and answer buttons of a message): the layout read is 0, 1 or 2, each
// button list holds at most 30 buttons, every button has a label and a kind "text" or "url" (a
// layout-2 button also an answer or a link, and only in a "bot" layout), and the raw text is kept
// exactly when there is an extras object.

#include "FuzzSupport.h"

#include "api/Holvikapi.h"
#include "api/MessageRecords.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

namespace {

// An array [layout 1, layout 2] reads both, so one list may hold layout-1 buttons followed by
// layout-2 ones.
void CheckButtons(const QVector<extra_button_info>& buttons, const extra_info& extras, const QString& shown)
{
    FUZZ_CHECK(buttons.size() <= 30, shown);
    int previous = 1;
    for (const extra_button_info& button : buttons) {
        FUZZ_CHECK(button.version >= previous && button.version <= extras.version, shown);
        previous = button.version;
        FUZZ_CHECK(!button.button_text.isEmpty(), shown);
        FUZZ_CHECK(button.type == QLatin1String("text") || button.type == QLatin1String("url"), shown);
        if (button.version == 1)
            FUZZ_CHECK(button.response_text == button.button_text && button.id.isEmpty(), shown);
        else
            FUZZ_CHECK(extras.type == QLatin1String("bot") && (!button.response_text.isEmpty() || !button.url.isEmpty()),
                       shown);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::StartQt(false);
    const QJsonDocument document = Fuzz::Json(data, size);
    if (!document.isObject())
        return 0;
    const QJsonObject message = document.object();
    extra_info extras;
    Holvikapi::ParseMessageExtras(message, extras);
    const QString shown = QString::fromUtf8(document.toJson(QJsonDocument::Compact));

    FUZZ_CHECK(extras.version >= 0 && extras.version <= 2, shown);
    const QJsonObject object = message.value(QLatin1String("extras")).toObject();
    FUZZ_CHECK(extras.json.isEmpty() == object.isEmpty(), shown);
    if (!object.isEmpty())
        FUZZ_CHECK(QJsonDocument::fromJson(extras.json.toUtf8()).object() == object, shown);
    if (extras.version == 0)
        FUZZ_CHECK(extras.type.isEmpty(), shown);
    CheckButtons(extras.msg_buttons, extras, shown);
    CheckButtons(extras.input_buttons, extras, shown);
    CheckButtons(extras.scroll_buttons, extras, shown);
    if (extras.version == 1) {
        FUZZ_CHECK(extras.scroll_buttons.isEmpty() && !extras.calendar && !extras.text_input, shown);
        if (extras.type != QLatin1String("answer"))
            FUZZ_CHECK(extras.msg_buttons.isEmpty() && extras.input_buttons.isEmpty(), shown);
    }
    if (extras.type != QLatin1String("bot"))
        FUZZ_CHECK(!extras.calendar && !extras.text_input && extras.scroll_buttons.isEmpty(), shown);
    FUZZ_CHECK(!(extras.calendar && extras.text_input), shown);
    return 0;
}
