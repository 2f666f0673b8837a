// Reads save files with .NET's own binary formatter and prints one line per file, so that a test
// can check that the game's writer produces what the reference reader takes.
// Compiled as Starlane.exe, so the library name the game writes resolves to this assembly.
// Line: the thirteen members in file order; texts as hex of their UTF-8 bytes (the console's
// encoding does not matter), null as "null"; then the index of the list element that is the very
// same object as currentNave (-1 for none).
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public class PlayerData {
    public int daysPlayed;
    public int liga;
    public int level;
    public int sublevel;
    public int killcounter;
    public bool firstLaunch;
    public bool adsTrack;
    public bool analyticsTrack;
    public int coins;
    public int racesPlayed;
    public string playerName;
    public List<string> unlockedNaves;
    public string currentNave;
}

public static class ReadProfile {
    static string Text(string s) {
        if (s == null) return "null";
        var hex = new StringBuilder();
        foreach (byte b in Encoding.UTF8.GetBytes(s)) hex.Append(b.ToString("x2"));
        return hex.ToString();
    }

    public static int Main(string[] files) {
        foreach (string file in files) {
            try {
                PlayerData d;
                using (var stream = File.OpenRead(file)) d = (PlayerData)new BinaryFormatter().Deserialize(stream);
                var ships = new List<string>();
                int shared = -1;
                for (int i = 0; i < d.unlockedNaves.Count; ++i) {
                    ships.Add(Text(d.unlockedNaves[i]));
                    if (shared < 0 && d.currentNave != null && ReferenceEquals(d.unlockedNaves[i], d.currentNave)) shared = i;
                }
                Console.WriteLine(string.Join(";", new[] {
                    d.daysPlayed.ToString(), d.liga.ToString(), d.level.ToString(), d.sublevel.ToString(),
                    d.killcounter.ToString(), d.firstLaunch ? "true" : "false", d.adsTrack ? "true" : "false",
                    d.analyticsTrack ? "true" : "false", d.coins.ToString(), d.racesPlayed.ToString(),
                    Text(d.playerName), string.Join(",", ships), Text(d.currentNave), shared.ToString() }));
            } catch (Exception e) {
                Console.WriteLine("error " + e.GetType().Name + ": " + e.Message.Replace('\n', ' '));
            }
        }
        return 0;
    }
}
