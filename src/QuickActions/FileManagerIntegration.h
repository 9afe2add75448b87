#pragma once

/// The file manager's quick-action entries: whether they are installed, whether this desktop has a file
/// manager they can be installed into, and installing or removing them. No file manager is supported yet
/// (the entries themselves come with the file-manager integration), so the entries are reported off and
/// cannot be installed. Any thread; each call looks afresh.
namespace FileManagerIntegration {

bool isEnabled();
/// Whether a file manager that can show the entries is present.
bool isSupported();
/// Installs the entries; false (the reason logged) when they could not be installed.
bool install();
/// Removes the entries installed by `install`; false (the reason logged) when they could not be removed.
bool remove();

} // namespace FileManagerIntegration
