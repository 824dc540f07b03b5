# Sourced by the build scripts: every compile goes through ccache, keyed on paths
# relative to the checkout, so a clone in another folder (as CI makes) reuses what an
# earlier build on the same machine compiled.
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="$PWD"
  # Debug info then names the folder that first compiled a file; a backtrace still works.
  export CCACHE_NOHASHDIR=1
  # The precompiled headers: ccache can reuse them and the files built on them only
  # when it ignores the compile-time macros, which none of our headers use.
  export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
  compiler_launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
else
  compiler_launcher=()
fi

