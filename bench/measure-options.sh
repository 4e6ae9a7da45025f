# The command line of the measurements (bench/measure.sh, bench/measure-native.sh,
# bench/measure-wayland.sh) and of the instruction count (bench/count-instructions.sh), read by
# one parser. Sourced; a wrapper lists the options it takes and hands over its arguments:
#   measure_options=(--rounds --seconds --compare)
#   read_measure_options "$@"
# Every option takes one value. Sets rounds and seconds (3 and 10 unless given), sizes (each
# --size, in order; WxH, or WxH:SCALE where the wrapper sets measure_scaled_sizes=yes),
# compositors (each --compositor, in order) and forward: the other options as the Python driver
# takes them, a compared build's path made absolute. --help prints the wrapper's own opening
# comment.

rounds=3
seconds=10
sizes=()
compositors=()
forward=()
measure_scaled_sizes=no

# The wrapper's opening comment, without its marks. The wrapper has changed to the repository's
# root, where $0 may no longer lead.
measure_help() { sed -n '2,/^[^#]/s/^# \{0,1\}//p' "bench/$(basename "$0")"; }

measure_misuse() {
    echo "$0: $1; $0 --help tells the options" >&2
    exit 2
}

# Whether the value fits the option: a whole number of rounds or frames, seconds, a size as WxH.
measure_value_fits() {
    case $1 in
    --rounds | --frames) [[ $2 =~ ^[1-9][0-9]*$ ]] ;;
    --skip) [[ $2 =~ ^[0-9]+$ ]] ;;
    --seconds) [[ $2 =~ ^[0-9]*\.?[0-9]+$ && ! $2 =~ ^0*\.?0*$ ]] ;;
    --size) [[ $2 =~ ^[1-9][0-9]*x[1-9][0-9]*$ ||
        ($measure_scaled_sizes == yes && $2 =~ ^[1-9][0-9]*x[1-9][0-9]*:[1-9][0-9]*(\.[0-9]+)?$) ]] ;;
    --compositor) [[ $2 == sway || $2 == weston || $2 == kwin || $2 == x11 ]] ;;
    *) [[ -n $2 ]] ;;
    esac
}

read_measure_options() {
    while [[ $# -gt 0 ]]; do
        case $1 in
        -h | --help) measure_help; exit 0 ;;
        esac
        [[ " ${measure_options[*]} " == *" $1 "* ]] || measure_misuse "no option $1"
        [[ $# -ge 2 ]] || measure_misuse "$1 needs a value"
        measure_value_fits "$1" "$2" || measure_misuse "$1 $2: not a value it takes"
        case $1 in
        --rounds) rounds=$2 ;;
        --seconds) seconds=$2 ;;
        --size) sizes+=("$2") ;;
        --compositor) compositors+=("$2") ;;
        --compare) forward+=(--compare "$(realpath "$2")") ;;
        *) forward+=("$1" "$2") ;;
        esac
        shift 2
    done
}
