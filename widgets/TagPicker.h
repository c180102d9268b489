#pragma once

// The candidate popups that a body editor opens while the user types after "@" or "#". The kit
// knows only this interface: the pickers themselves, with their look-ups on the server, belong to
// the composer and are made through the factory that the program registers at start-up. Without
// a factory an editor simply has no pickers.

#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <QtWidgets/QWidget>

#include <functional>

class QListWidgetItem;
class QRect;

// Longest look-back of the editor's trigger search and longest search text of the pickers.
constexpr int TagSearchMaxLength = 100;

// A chosen candidate as the editor turns it into a tag fragment: kind 1 or 2 for a mention (1 when
// the person belongs to the feed group of the look-up), 3 for a post tag.
struct TagChoice
{
    int kind = 0;
    QString text;
    quint64 id = 0;
};

class TagPicker : public QWidget
{
    Q_OBJECT

public:
    enum class Kind { Mention, PostTag };
    using Factory = std::function<TagPicker*(Kind kind, QWidget* parent)>;

    static void SetFactory(const Factory& factory);
    // A new picker of that kind, or null when the program registered no factory.
    static TagPicker* Create(Kind kind, QWidget* parent);

    explicit TagPicker(QWidget* parent = nullptr);

    // Looks candidates up for the text typed after the trigger (trigger removed). `rect` is the
    // caret rectangle before the trigger in global coordinates; a post-tag picker has no group.
    virtual void SearchTags(quint64 team, quint64 feedGroup, const QString& text, quint64 base,
                            int from, int limit, const QRect& rect) = 0;
    // Forgets the last searched text, so that the same text is looked up again.
    virtual void ForgetSearch() = 0;
    // The candidate an item of this picker's list stands for; false for an item without an id.
    virtual bool ReadChoice(QListWidgetItem* item, TagChoice& choice) const = 0;
    // Row painting option of the candidate list (1 by default).
    virtual void SetListMode(int mode) = 0;

signals:
    void sig_SelectTagItem(QListWidgetItem* item);
    void sig_FocusOut();

protected:
    // Puts the picker under the global rectangle (mapped into its parent), shows and raises it.
    void PlaceAt(const QRect& globalRect);
};
