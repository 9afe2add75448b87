#pragma once

#include <QWidget>

#include <functional>

namespace pv {

/// Builds a view as a child of the given parent; the parent owns the result.
using Factory = std::function<QWidget *(QWidget *parent)>;

} // namespace pv
