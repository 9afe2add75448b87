#pragma once

#include <utility>

/// Stores `value` into `member` and says whether it changed. Every observed setter of the tool models goes
/// through this, so an equal write stores nothing and emits nothing:
///     if (storeIfChanged(m_options, options)) Q_EMIT optionsChanged();
template <class T, class U>
bool storeIfChanged(T &member, U &&value)
{
    if (member == value)
        return false;
    member = std::forward<U>(value);
    return true;
}
