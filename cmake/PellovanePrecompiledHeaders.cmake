# Precompiled headers. Nearly every file of ours includes the same Qt, standard and (in tests) GoogleTest
# headers, and parsing them is most of what compiling a small file costs. They are compiled once per level
# of the layering, each by a host target of its own, and every library or test program of that level reuses
# the host's result: the Qt Core level for the layers that see only Qt Core, the Qt Gui level, the Qt Widgets
# level for the screens, and the test level. A level never holds a header its layers may not use (no Qt
# Widgets below the screens), so the layering stays what the includes say.
#
# A precompiled header is only used by a compilation whose options match the host's, so every host takes
# the definitions and warnings the layers have; GCC says so (-Winvalid-pch) if one ever does not match.
# ccache caches compilations that use them once it may ignore the header's time stamps and definitions;
# see the compiler launcher in the top-level CMakeLists.txt.

set(pv_pch_core
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap> <QObject>
  <QPointer> <QSet> <QString> <QStringList> <QTimer> <QUrl> <QUuid> <QVariant>
  <algorithm> <cmath> <functional> <memory> <optional> <vector>)
set(pv_pch_gui ${pv_pch_core} <QColor> <QImage> <QPainter> <QRectF> <QSize> <QSizeF> <QTransform>)
set(pv_pch_widgets ${pv_pch_gui} <QAbstractButton> <QEvent> <QFuture> <QHBoxLayout> <QMouseEvent> <QPushButton>
  <QVBoxLayout> <QWidget>)
set(pv_pch_test ${pv_pch_widgets} <QJsonArray> <QJsonObject> <QRegularExpression> <QSignalSpy>
  <QTemporaryDir> <QTest> <QThreadPool> <gtest/gtest.h>)

set(pv_pch_empty_source "${CMAKE_CURRENT_LIST_DIR}/PrecompiledHeaderHost.cpp")

# The host of one level: a library of one empty file whose only product is the precompiled header.
function(pv_add_precompiled_header_host level)
  set(host pv_pch_${level})
  add_library(${host} OBJECT "${pv_pch_empty_source}")
  target_link_libraries(${host} PRIVATE ${ARGN})
  target_compile_definitions(${host} PRIVATE QT_NO_KEYWORDS POINTERHOLDER_TRANSITION=4)
  target_precompile_headers(${host} PRIVATE ${pv_pch_${level}})
  pv_warnings(${host})
endfunction()

pv_add_precompiled_header_host(core Qt6::Core)
pv_add_precompiled_header_host(gui Qt6::Gui)
pv_add_precompiled_header_host(widgets Qt6::Widgets)

# pv_use_precompiled_headers(<target> <level>): `target` compiles with the level's precompiled headers.
function(pv_use_precompiled_headers target level)
  if(NOT TARGET pv_pch_${level})
    message(FATAL_ERROR "no precompiled header level '${level}'")
  endif()
  target_precompile_headers(${target} REUSE_FROM pv_pch_${level})
endfunction()

# The level a library needs: the highest Qt module among the libraries it names.
function(pv_precompiled_header_level out)
  set(level core)
  if("Qt6::Gui" IN_LIST ARGN OR "Qt6::Multimedia" IN_LIST ARGN)
    set(level gui)
  endif()
  if("Qt6::Widgets" IN_LIST ARGN)
    set(level widgets)
  endif()
  set(${out} ${level} PARENT_SCOPE)
endfunction()
