#pragma once

class QListView;

namespace InPageList {

/// Sets `list` up as a list of painted rows laid out whole inside a page that scrolls (the merge clips, the
/// duplicate sets): no frame and no background of its own, so the card under it shows; no scroll bars, since
/// the page scrolls; rows of one height, neither selected nor edited by the view; a fixed height, which its
/// owner sets to its rows' height; the pointer tracked for the row it is over. GUI thread.
void setUp(QListView &list);

} // namespace InPageList
