# The Debian package (make package), through CPack; included from the root so that the package
# target is the project's.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvalt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Korvalt)
set(CPACK_PACKAGE_CONTACT "Korvalt maintainers <maintainers@korvalt.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "gearing calculator for road cars")
# Lines of at most 80 characters, as the package's control file wants them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Korvalt compares the gearing of two road car drivetrains (gear ratios, final"
  "drive, tire diameter, shift point) in four graphs: road speed against engine"
  "speed, torque multiplication against road speed, rear wheel torque for a"
  "reference engine from a library of 76 dyno curves or the user's own dyno"
  "file, and road speed against time from a standing start. Units are imperial"
  "(mph, in, ft-lb) or metric (km/h, mm, N m).")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The Qt and C++ libraries come from dpkg-shlibdeps; Qt's window system plugins and the fonts
# the windows name are loaded at run time, so they are listed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wine, fonts-liberation")
include(CPack)
