import { useParams } from "react-router";
import { Card, CardContent, CardHeader, CardTitle } from "@/ui";

/** The detail pages of the read-only lists: the record's id and nothing read. */
export function RecordPlaceholder({ title }: { title: string }) {
  const { id } = useParams();
  return (
    <Card>
      <CardHeader>
        <CardTitle>{title}</CardTitle>
      </CardHeader>
      <CardContent>
        <p className="text-sm text-muted-foreground [overflow-wrap:anywhere]">ID: {id} — coming soon</p>
      </CardContent>
    </Card>
  );
}
