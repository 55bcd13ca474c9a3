GAPFile Version 2TTTTTTTTTTTe
Unitsz: DataasBe
*CAP_LIBRARY ‹‹‹‹‹‹s: 
ANND_