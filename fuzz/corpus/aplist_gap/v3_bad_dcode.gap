GAPFile Version 3.0
Units: Mills
*APERTURES2 1
10  Round d:10
11  Custom PAD
9  Round d:1
