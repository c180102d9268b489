// The extras of a message (bot conversations): two layouts of buttons and a bottom input area.

#include "api/Holvikapi.h"

#include "api/JsonRead.h"
#include "api/MessageRecords.h"
#include "base/Log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace
{
// The cap is checked against out's current size, so buttons already in the vector count toward it.
const int kMaxButtons = 30;

// Only "text" and "url" buttons are kept; any other type is skipped.
bool ButtonKind(const QString& type)
{
    return type == QLatin1String("text") || type == QLatin1String("url");
}

// Layout 1: {"type", "text", "url"}; the label is also the answer.
void ReadButtonsV1(const QJsonValue& array, QVector<extra_button_info>& out)
{
    // Elements past the cap are dropped. Skipped elements do not count toward it.
    for (const QJsonValue& element : array.toArray()) {
        if (out.size() >= kMaxButtons)
            break;
        const QJsonObject object = element.toObject();
        extra_button_info button;
        button.version = 1;
        button.button_text = JsonRead::Text(object.value(QLatin1String("text")));
        // A button without a label is skipped before its type is even looked at.
        if (button.button_text.isEmpty())
            continue;
        button.type = JsonRead::Text(object.value(QLatin1String("type")));
        if (!ButtonKind(button.type))
            continue;
        button.url = JsonRead::Text(object.value(QLatin1String("url")));
        // In this layout, pressing the button answers with its own label.
        button.response_text = button.button_text;
        out.append(button);
    }
}

// Layout 2: {"id", "type", "button_text", "response_text", "url"}; a button needs an answer or a link.
void ReadButtonsV2(const QJsonValue& array, QVector<extra_button_info>& out)
{
    for (const QJsonValue& element : array.toArray()) {
        if (out.size() >= kMaxButtons)
            break;
        const QJsonObject object = element.toObject();
        extra_button_info button;
        button.version = 2;
        // The id is read before any check, but a skipped button is never appended. The checks run
        // in order: type, then label, then answer-or-link.
        button.id = JsonRead::Text(object.value(QLatin1String("id")));
        button.type = JsonRead::Text(object.value(QLatin1String("type")));
        if (!ButtonKind(button.type))
            continue;
        button.button_text = JsonRead::Text(object.value(QLatin1String("button_text")));
        if (button.button_text.isEmpty())
            continue;
        button.response_text = JsonRead::Text(object.value(QLatin1String("response_text")));
        button.url = JsonRead::Text(object.value(QLatin1String("url")));
        // Example: a "text" button labelled "Yes" with no response_text and no url is dropped.
        if (button.response_text.isEmpty() && button.url.isEmpty())
            continue;
        out.append(button);
    }
}

// A missing key or a JSON null counts as absent. A present empty object or any other value counts
// as present.
bool HasValue(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return !value.isUndefined() && !value.isNull();
}
}  // namespace

// Handles two forms of "extras". The object form is keyed by layout number, and "2" is preferred
// over "1". The array form holds layouts that carry a "version" field. Only one keyed layout is
// read in the object form.
void Holvikapi::ParseMessageExtras(const QJsonObject& message, extra_info& out)
{
    ExecTimeGuard guard("Holvikapi::ParseMessageExtras", 1000);
    const QJsonValue extras = message.value(QLatin1String("extras"));
    const QJsonObject object = extras.toObject();
    // Only the object form is kept as indented JSON text. The array form leaves out.json
    // unchanged.
    if (!object.isEmpty())
        out.json = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
    // When "2" is present, "1" is ignored even if it is also there.
    if (HasValue(object, "2")) {
        ParseMessageExtraV2(object.value(QLatin1String("2")).toObject(), out);
        return;
    }
    if (HasValue(object, "1")) {
        ParseMessageExtraV1(object.value(QLatin1String("1")).toObject(), out);
        return;
    }
    // toArray on an object or a missing value gives an empty array, so this loop does work only
    // for the array form.
    for (const QJsonValue& element : extras.toArray()) {
        const QJsonObject layout = element.toObject();
        const int version = JsonRead::Int(layout.value(QLatin1String("version")));
        // A version-2 layout ends the scan.
        if (version == 2) {
            ParseMessageExtraV2(layout, out);
            break;
        }
        // Only the first version-1 layout is read, because reading one sets out.version to 1.
        // Layouts with any other version are ignored.
        if (version == 1 && out.version < 1)
            ParseMessageExtraV1(layout, out);
    }
}

void Holvikapi::ParseMessageExtraV1(const QJsonObject& object, extra_info& out)
{
    ExecTimeGuard guard("Holvikapi::ParseMessageExtraV1", 1000);
    // Version and type are recorded before the type check, so a layout whose type is not "answer"
    // still sets them but adds no buttons.
    out.version = 1;
    out.type = JsonRead::Text(object.value(QLatin1String("type")));
    if (out.type != QLatin1String("answer"))
        return;
    ReadButtonsV1(object.value(QLatin1String("msg_buttons")), out.msg_buttons);
    ReadButtonsV1(object.value(QLatin1String("input_buttons")), out.input_buttons);
}

void Holvikapi::ParseMessageExtraV2(const QJsonObject& object, extra_info& out)
{
    ExecTimeGuard guard("Holvikapi::ParseMessageExtraV2", 1000);
    out.version = 2;
    out.type = JsonRead::Text(object.value(QLatin1String("type")));
    // As with version 1, a type other than "bot" leaves version and type set but reads nothing
    // else.
    if (out.type != QLatin1String("bot"))
        return;
    ReadButtonsV2(object.value(QLatin1String("scroll_buttons")), out.scroll_buttons);
    ReadButtonsV2(object.value(QLatin1String("message_buttons")), out.msg_buttons);
    const QJsonObject bottom = object.value(QLatin1String("bottom")).toObject();
    // Without a "bottom" object, no calendar, text input or input buttons are set.
    if (bottom.isEmpty())
        return;
    const QString type = JsonRead::Text(bottom.value(QLatin1String("type")));
    // A calendar sets range and id, a text input sets id, and a button bottom fills input_buttons.
    // Any other bottom type adds nothing.
    if (type == QLatin1String("calendar")) {
        out.calendar = true;
        out.range = JsonRead::Bool(bottom.value(QLatin1String("range")));
        out.id = JsonRead::Text(bottom.value(QLatin1String("id")));
    } else if (type == QLatin1String("text")) {
        out.text_input = true;
        out.id = JsonRead::Text(bottom.value(QLatin1String("id")));
    } else if (type == QLatin1String("button")) {
        ReadButtonsV2(bottom.value(QLatin1String("buttons")), out.input_buttons);
    }
}
