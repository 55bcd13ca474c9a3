! version 2: database units
GAPFile Version 2.0
*CAP_LIBRARY lib
*END_CAP_LIBRARY

*APERTURES2 3
10  Round d:127000
11  Square s:254000
5  Round d:127000
12  Round d:381000
*END_APERTURES
