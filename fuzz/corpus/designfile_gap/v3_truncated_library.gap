! GAPFile Version 3.0
GAPFile Version 3.0 table
Units: DataBase
*CAP_LIBRARY lib
*CAP TEAR
ANCHOR 0
