// Stands before the toolkit's own header of the same name on the compile line
// of every library below the windows (varnimo_library NO_WIDGETS), whichever
// way a header of QtSvgWidgets is named there.
#error "a library below the windows includes a header of QtSvgWidgets"
