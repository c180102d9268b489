/*
 * Shows a transfer's nodes as tree items and keeps them in items_ by index, for lookup and for
 * cursor walks. The tree is built either all at once (ConstructTree) or one slice per event-loop
 * turn (ConstructTreeInSlices, AddSlice); both paths go through AddNodes and AddItem. Step moves
 * one iterator over items_ in ascending index order, and the flag passed to it decides whether the
 * walk starts over.
 */
#include "transfer/FileTreeWidget.h"

#include "app/CommonUtilStyle.h"
#include "app/FileIconTable.h"
#include "transfer/FileNodeModel.h"
#include "transfer/FileTreeWidgetItem.h"

#include <QtCore/QTimer>
#include <QtWidgets/QHeaderView>


namespace {
const int kSectionWidth = 200;
}  // namespace

FileTreeWidget::FileTreeWidget(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("fileTreeWidget_"));
    CommonUtil::SetScrollBarStyle(this);
}

void FileTreeWidget::SetupHeaders()
{
    setColumnCount(3);
    setHeaderLabels({tr("File"), tr("Size"), tr("Progress")});
    header()->setDefaultSectionSize(kSectionWidth);
    header()->setSectionResizeMode(0, QHeaderView::Interactive);
    header()->setSectionResizeMode(1, QHeaderView::Interactive);
}

FileTreeWidgetItem* FileTreeWidget::AddItem(FileTreeWidgetItem* parent, bool isFile, const QString& name,
                                            const QString& path, qint64 size, int index)
{
    auto* item = new FileTreeWidgetItem;
    item->isFile_ = isFile;
    item->size_ = size;
    item->path_ = path;
    // An index of 0 asks for a new one, so items added without indices get 1, 2, 3 in the order
    // they are added. A given index is kept as it is and does not move lastIndex_.
    item->index_ = index != 0 ? index : ++lastIndex_;
    item->parentIndex_ = parent ? parent->index_ : 0;
    item->setText(0, name);
    if (isFile) {
        item->setText(1, FormatByteSize(size));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(2, QStringLiteral("0%"));
    }
    item->setIcon(0, FileIconTable::IconForFile(name, !isFile));
    if (parent) {
        parent->addChild(item);
        parent->setExpanded(true);
    } else {
        addTopLevelItem(item);
    }
    // An index already in items_ replaces the earlier entry there.
    items_.insert(item->index_, item);
    return item;
}

template <typename Iterator>
void FileTreeWidget::AddNodes(Iterator from, Iterator to)
{
    // Repaints are held off for the whole batch, so a slice of up to kSliceItems items repaints
    // once.
    setUpdatesEnabled(false);
    for (Iterator it = from; it != to; ++it) {
        const FileNode& node = it.value();
        // A parent index not in items_ (0 included) yields null, so the node becomes a top-level
        // item; a parent must therefore be added before its children.
        AddItem(items_.value(node.parentIndex), node.isFile, node.name, node.dir + node.name, node.size, node.index);
    }
    setUpdatesEnabled(true);
}

void FileTreeWidget::ConstructTree(const FileNodeModel& model)
{
    AddNodes(model.nodeMap_.constBegin(), model.nodeMap_.constEnd());
}

void FileTreeWidget::ConstructTreeInSlices(const FileNodeModel& model, std::function<void()> done)
{
    // Shared, not copied: the model does not change once the tree is built from it.
    sliceNodes_ = model.nodeMap_;
    sliceAt_ = sliceNodes_.constBegin();
    sliceDone_ = std::move(done);
    AddSlice();
}

void FileTreeWidget::AddSlice()
{
    auto end = sliceAt_;
    // With 4500 nodes the slices hold 2000, 2000 and 500 over three event-loop turns, and done
    // runs after the third.
    for (int i = 0; i < kSliceItems && end != sliceNodes_.constEnd(); ++i)
        ++end;
    AddNodes(sliceAt_, end);
    sliceAt_ = end;
    if (sliceAt_ != sliceNodes_.constEnd()) {
        QTimer::singleShot(0, this, &FileTreeWidget::AddSlice);
        return;
    }
    sliceNodes_.clear();
    // The callback is moved out and the member reset before it runs, so a callback that starts
    // another build keeps its new callback.
    const std::function<void()> done = std::move(sliceDone_);
    sliceDone_ = nullptr;
    if (done)
        done();
}

FileTreeWidgetItem* FileTreeWidget::ItemByIndex(int index) const
{
    return items_.value(index);
}

FileTreeWidgetItem* FileTreeWidget::NextListItem()
{
    return Step(listCursorFresh_);
}

FileTreeWidgetItem* FileTreeWidget::NextTransferItem()
{
    return Step(transferCursorFresh_);
}

FileTreeWidgetItem* FileTreeWidget::Step(bool& fresh)
{
    // Once the cursor has passed the last item, every later call returns null, a fresh walk
    // included.
    if (cursorSet_ && cursor_ == items_.constEnd())
        return nullptr;
    if (fresh) {
        cursor_ = items_.constBegin();
        cursorSet_ = true;
        fresh = false;
    } else if (cursorSet_) {
        ++cursor_;
    }
    return cursorSet_ && cursor_ != items_.constEnd() ? cursor_.value() : nullptr;
}

QString FileTreeWidget::FormatByteSize(qint64 size)
{
    return tr("%L1 Byte").arg(size);
}
