# The Debian package `cpack -G DEB` makes in the build folder:
# slau_<version>_amd64.deb, its dependencies computed from the binaries by
# dpkg-shlibdeps, plus Qt's own Russian texts. scripts/package.sh builds it.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME slau)
set(CPACK_PACKAGE_VENDOR "The slau developers")
set(CPACK_PACKAGE_CONTACT "The slau developers <slau@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "solver of systems of linear algebraic equations")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Debian's modes, whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${SLAU_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The standard buttons and dialogs speak Russian only with Qt's translations.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-translations-l10n)
# The long description under the summary; CPack indents it and marks the
# empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "slau solves systems of linear algebraic equations A*X = B with one or
several right-hand-side columns by Gaussian elimination with complete
pivoting in 80-bit extended precision, on all cores for large systems.
The matrix A and the right-hand sides B are typed into two grids; the
solution X and, on request, the residual A*X - B show in a results window.
The grids are written to and read from a plain-text data file.

The interface is in Russian. The package also holds slau-solve, which
solves a data file without a window.")

include(CPack)
