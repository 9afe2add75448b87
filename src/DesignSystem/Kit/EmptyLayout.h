#pragma once

class QLayout;

namespace pv {

/// Takes every item out of `layout`, for a list rebuilt whole: its widgets are hidden at once and deleted
/// later (a slot of theirs may be on the stack, as when a row's own click rebuilt the list), its spacers
/// and nested layouts deleted. GUI thread.
void emptyLayout(QLayout &layout);

} // namespace pv
