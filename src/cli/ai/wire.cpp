/*
 * Translates between the session's structs and the JSON of a chat-completions service. On the way
 * out, small writers build the request from the inside outwards: calls within messages, parameters
 * within tools. On the way in, one read overload per record names its keys, and the nested structs
 * are filled through the same overloads. read_completion_response then flattens one choice into a
 * CompletionResult.
 */
#include "cli/ai/wire.h"

#include <map>

#include "base/json_record.h"

namespace kinfolio::cli::ai {

// Outside the unnamed namespace: the record reader looks in the namespace of the record.

static Result<void> read(const json::Value& value, FunctionCall& function) {
  // A call needs its arguments even for a tool that takes none, or the body is refused.
  return json::read_record(
      value, "ResponseFunction",
      {json::required("name", function.name), json::required("arguments", function.arguments)});
}

static Result<void> read(const json::Value& value, ToolCall& call) {
  return json::read_record(value, "ResponseToolCall",
                           {json::required("id", call.id), json::required("type", call.call_type),
                            json::required("function", call.function)});
}

namespace {

struct ResponseMessage {
  // Services send null here when the reply consists of tool calls alone.
  std::optional<std::string> content;
  std::optional<std::vector<ToolCall>> tool_calls;
};

struct Choice {
  ResponseMessage message;
  std::optional<std::string> finish_reason;
};

struct CompletionResponse {
  std::vector<Choice> choices;
};

Result<void> read(const json::Value& value, ResponseMessage& message) {
  return json::read_record(value, "ResponseMessage",
                           {json::optional("content", message.content),
                            json::optional("tool_calls", message.tool_calls)});
}

Result<void> read(const json::Value& value, Choice& choice) {
  return json::read_record(value, "Choice",
                           {json::required("message", choice.message),
                            json::optional("finish_reason", choice.finish_reason)});
}

Result<void> read(const json::Value& value, CompletionResponse& response) {
  return json::read_record(value, "CompletionResponse",
                           {json::required("choices", response.choices)});
}

template <class T>
json::Array array_of(const std::vector<T>& records, json::Object (*write)(const T&)) {
  json::Array array;
  for (const T& record : records) array.emplace_back(write(record));
  return array;
}

json::Object write_call(const ToolCall& call) {
  json::Object function;
  function.add("name", call.function.name).add("arguments", call.function.arguments);
  return json::Object().add("id", call.id).add("type", call.call_type).add("function", function);
}

json::Object write_message(const ChatMessage& message) {
  json::Object object;
  object.add("role", name_of(message.role));
  // The key is written even without text, as null: an assistant message that only makes calls has
  // no content to send.
  object.add("content", message.content ? json::Value(*message.content) : json::Value());
  // The key is left out for a message without calls, since services may refuse an empty array.
  if (!message.tool_calls.empty()) {
    object.add("tool_calls", array_of(message.tool_calls, write_call));
  }
  return object.add_if_present("tool_call_id", message.tool_call_id);
}

/// The keys of a schema are in alphabetical order at every level.
json::Object write_schema(const std::vector<ToolParameter>& parameters) {
  // The map sorts the properties by name: query, name, location, organization come out as
  // location, name, organization, query. The required names keep the order of declaration.
  std::map<std::string, json::Object> by_name;
  std::vector<std::string> required;
  for (const ToolParameter& parameter : parameters) {
    // This has to be a reference to the entry in the map, as the later additions must land there
    // and not in a copy.
    json::Object& property = by_name[parameter.name].add("description", parameter.description);
    if (!parameter.enum_values.empty()) property.add("enum", parameter.enum_values);
    property.add("type", parameter.type);
    if (parameter.required) required.push_back(parameter.name);
  }
  json::Object properties;
  for (const auto& [name, property] : by_name) properties.add(name, property);
  return json::Object()
      .add("properties", properties)
      .add("required", required)
      .add("type", "object");
}

json::Object write_tool(const AiTool& tool) {
  json::Object function;
  function.add("name", tool.name).add("description", tool.description);
  function.add("parameters", write_schema(tool.parameters));
  return json::Object().add("type", "function").add("function", function);
}

}  // namespace

std::string write_completion_request(std::string_view model,
                                     const std::vector<ChatMessage>& messages,
                                     const std::vector<AiTool>& tools) {
  json::Object request;
  request.add("model", model).add("messages", array_of(messages, write_message));
  // Services refuse tool_choice without tools, so the two go in together. With "auto" the model
  // may answer in text or with calls.
  if (!tools.empty()) request.add("tools", array_of(tools, write_tool)).add("tool_choice", "auto");
  return json::write(std::move(request));
}

Result<CompletionResult> read_completion_response(std::string_view body) {
  const CompletionResponse response =
      TRY(with_context(json::parse_as<CompletionResponse>(body), "error decoding response body"));
  // A body can decode well and still hold an empty array, on which front would be undefined.
  if (response.choices.empty()) return fail("No completion choices returned");
  const Choice& choice = response.choices.front();
  // A missing list becomes an empty one, so callers need only test empty().
  return CompletionResult{.tool_calls = choice.message.tool_calls.value_or(std::vector<ToolCall>()),
                          .content = choice.message.content,
                          .finish_reason = choice.finish_reason};
}

}  // namespace kinfolio::cli::ai
