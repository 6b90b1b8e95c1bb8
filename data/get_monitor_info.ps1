# Writes one line per monitor into monitor_info.txt in the given folder:
#   Monitor: NAME, Resolution: WIDTH x HEIGHT
param([string]$path, [string]$WindowStyle)
Add-Type -AssemblyName System.Windows.Forms
$lines = foreach ($screen in [System.Windows.Forms.Screen]::AllScreens) {
  $name = $screen.DeviceName -replace ',', ' '
  "Monitor: $name, Resolution: $($screen.Bounds.Width) x $($screen.Bounds.Height)"
}
$lines | Out-File -FilePath (Join-Path $path "monitor_info.txt") -Encoding unicode
