This file has no marker
D10 ROUND 10 0.254 10 0.254
