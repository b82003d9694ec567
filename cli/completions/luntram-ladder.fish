# fish completion for luntram-ladder: its options with their descriptions,
# and the two directions after --direction.
complete -c luntram-ladder -f
complete -c luntram-ladder -l entry -x -d 'Entry price of level 1'
complete -c luntram-ladder -l lot -x -d 'Lot size of level 1'
complete -c luntram-ladder -l direction -x -a 'Buy Sell' -d 'Direction of the trade'
complete -c luntram-ladder -l pips -x -d 'Wanted profit in pips'
complete -c luntram-ladder -l decimal-separator -x -d 'Decimal separator (one character or empty)'
complete -c luntram-ladder -l thousand-separator -x -d 'Thousand separator (one character or empty)'
complete -c luntram-ladder -l tsv -d 'Tab-separated lines'
complete -c luntram-ladder -l json -d 'One JSON object'
complete -c luntram-ladder -l trace -d 'Every step of the command'
complete -c luntram-ladder -l batch -d 'One input set per line of standard input'
complete -c luntram-ladder -l help -d 'Print the options and exit'
complete -c luntram-ladder -l version -d 'Print the version and exit'
