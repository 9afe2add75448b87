#pragma once

/// Whether the file manager's quick-action entries are installed and enabled. Nothing installs them yet,
/// so they are reported off. Any thread.
namespace FileManagerIntegration {

bool isEnabled();

} // namespace FileManagerIntegration
