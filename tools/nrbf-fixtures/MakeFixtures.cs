// Writes the storage tests' fixtures with .NET's own binary formatter (run under mono), so that
// the reader is checked against the reference writer for the record types a save file may hold.
// Usage: tools/nrbf-fixtures/make.sh (writes tests/data/storage/*.dat).
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable]
public class AllPrimitives {
    public bool aBool = true;
    public byte aByte = 200;
    public sbyte aSByte = -100;
    public char aChar = '\u00e9';
    public decimal aDecimal = 12345.678m;
    public double aDouble = -2.5e300;
    public short aInt16 = -12345;
    public int aInt32 = -2000000000;
    public long aInt64 = -9000000000000000000L;
    public float aSingle = 1.5f;
    public TimeSpan aTimeSpan = new TimeSpan(1, 2, 3, 4, 5);
    public DateTime aDateTime = new DateTime(2024, 2, 29, 13, 14, 15, DateTimeKind.Utc);
    public ushort aUInt16 = 65000;
    public uint aUInt32 = 4000000000u;
    public ulong aUInt64 = 18000000000000000000UL;
    public string aString = "h\u00e9llo \u4e16\u754c";
    public object boxedInt = 42;
    public object boxedDouble = 0.25;
    public object boxedNull = null;
}

[Serializable]
public class Point {
    public int x;
    public int y;
    public Point(int x, int y) { this.x = x; this.y = y; }
}

[Serializable]
public class Arrays {
    public int[] ints = { 1, -2, 3 };
    public byte[] bytes = { 0, 255 };
    public double[] doubles = { 0.5, -1.0 };
    public string[] fewNulls = new string[6];   // "a", three nulls, "b", one null
    public string[] manyNulls = new string[302]; // "first", 300 nulls, "last"
    public object[] objects = { 7, "seven", null, 7.5, new Point(1, 2) };
    public int[,] grid = { { 1, 2, 3 }, { 4, 5, 6 } };
    public int[][] jagged = { new[] { 1 }, new[] { 2, 3 } };
    public Array offset = Array.CreateInstance(typeof(int), new[] { 3 }, new[] { 5 });
    public Point[] points = { new Point(1, 2), new Point(3, 4), null };
    public List<string> list = new List<string> { "x", "y", "z" };
    public Arrays() {
        fewNulls[0] = "a";
        fewNulls[4] = "b";
        manyNulls[0] = "first";
        manyNulls[301] = "last";
        offset.SetValue(10, 5);
        offset.SetValue(11, 6);
        offset.SetValue(12, 7);
    }
}

// Writes itself as a "PlayerData" with the thirteen members in reverse order, followed by
// members the game does not know, of several member types.
[Serializable]
public class ReorderedProfile : ISerializable {
    public void GetObjectData(SerializationInfo info, StreamingContext context) {
        info.FullTypeName = "PlayerData";
        info.AssemblyName = "gen, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
        var ships = new List<string> { "nave0", "nave4" };
        info.AddValue("currentNave", "nave4");
        info.AddValue("unlockedNaves", ships);
        info.AddValue("playerName", "Bea");
        info.AddValue("racesPlayed", 8);
        info.AddValue("coins", 77);
        info.AddValue("analyticsTrack", false);
        info.AddValue("adsTrack", true);
        info.AddValue("firstLaunch", false);
        info.AddValue("killcounter", 5);
        info.AddValue("sublevel", 2);
        info.AddValue("level", 3);
        info.AddValue("liga", 1);
        info.AddValue("daysPlayed", 9);
        info.AddValue("bestTime", 61.25);
        info.AddValue("lastSeen", new DateTime(2024, 1, 2, 3, 4, 5, DateTimeKind.Utc));
        info.AddValue("lapTimes", new[] { 1.5f, 2.5f });
        info.AddValue("favourite", new Point(5, 6));
        info.AddValue("nickname", (string)null);
        info.AddValue("friends", new[] { "ann", null, "bob" });
        info.AddValue("ghost", new object[] { 1L, "two" });
    }
}

// A profile whose ship list was emptied: List.Clear keeps the capacity of 4, so the list's array,
// the last record of the file, is one null run covering more elements than bytes follow it.
[Serializable]
public class EmptiedListProfile : ISerializable {
    public void GetObjectData(SerializationInfo info, StreamingContext context) {
        info.FullTypeName = "PlayerData";
        info.AssemblyName = "gen, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
        var ships = new List<string> { "nave0", "nave1" };
        ships.Clear();
        info.AddValue("daysPlayed", 3);
        info.AddValue("liga", 0);
        info.AddValue("level", 1);
        info.AddValue("sublevel", 0);
        info.AddValue("killcounter", 0);
        info.AddValue("firstLaunch", false);
        info.AddValue("adsTrack", true);
        info.AddValue("analyticsTrack", true);
        info.AddValue("coins", 40);
        info.AddValue("racesPlayed", 2);
        info.AddValue("playerName", "Cy");
        info.AddValue("unlockedNaves", ships);
        info.AddValue("currentNave", "nave0");
    }
}

[Serializable]
public class RepeatedClass {
    public Point first = new Point(1, 2);
    public Point second = new Point(3, 4);
    public string shared;
    public string again;
    public RepeatedClass() { shared = "same"; again = shared; }
}

// Written with types only where needed: every member is a reference or an object, so the
// values stand as records and the message can be read without the class definitions.
[Serializable]
public class Holder {
    public object value;
    public string label;
    public Holder(object value, string label) { this.value = value; this.label = label; }
}

[Serializable]
public class Untyped {
    public object number = 5;
    public Holder first = new Holder(1.5, "one");
    public Holder second = new Holder("two", null);
    public Tuple<object, string> pair = Tuple.Create((object)7L, "seven");
}

public static class MakeFixtures {
    static void Write(string folder, string name, object graph, FormatterTypeStyle style) {
        var formatter = new BinaryFormatter();
        formatter.TypeFormat = style;
        using (var stream = File.Create(Path.Combine(folder, name))) formatter.Serialize(stream, graph);
        Console.WriteLine("wrote " + name);
    }

    public static void Main(string[] args) {
        string folder = args[0];
        Write(folder, "all-primitives.dat", new AllPrimitives(), FormatterTypeStyle.TypesAlways);
        Write(folder, "arrays.dat", new Arrays(), FormatterTypeStyle.TypesAlways);
        Write(folder, "reordered-profile.dat", new ReorderedProfile(), FormatterTypeStyle.TypesAlways);
        Write(folder, "repeated-class.dat", new RepeatedClass(), FormatterTypeStyle.TypesAlways);
        Write(folder, "without-types.dat", new Untyped(), FormatterTypeStyle.TypesWhenNeeded);
        Write(folder, "emptied-list.dat", new EmptiedListProfile(), FormatterTypeStyle.TypesAlways);
    }
}
