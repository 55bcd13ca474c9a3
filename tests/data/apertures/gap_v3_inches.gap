! A version 3 GAP file in inches
GAPFile Version 3.0 test table
' Trazel
Units: Inches
*CAP_LIBRARY 
*END_CAP_LIBRARY

*APERTURES2 2
10  Round d:0.01
11  Rectangle Sq w:0.02 h:0.03
*END_APERTURES

