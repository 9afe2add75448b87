#pragma once

class QWidget;

/// The gallery page of the shared media views, each in its states. It owns the thumbnail cache and files
/// its views show.
QWidget *mediaPage();
